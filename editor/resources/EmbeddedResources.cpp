/*
 * Gives BinaryData's generated tables names of their own and looks entries up in them.
 */
#include "resources/EmbeddedResources.h"

namespace EmbeddedResources
{
    // Fails the build when the generated table no longer has count entries.
    static_assert (BinaryData::namedResourceListSize == count);

    const char* const* const resourceNames = BinaryData::namedResourceList;
    const char* const* const sourceFileNames = BinaryData::originalFilenames;

    Bytes resourceByName (const char* name) noexcept
    {
        Bytes bytes;
        bytes.data = BinaryData::getNamedResource (name, bytes.size);
        return bytes;
    }

    const char* sourceFileNameOf (const char* name) noexcept
    {
        for (int i = 0; i < count; ++i)
            if (resourceNames[i] == name)
                return sourceFileNames[i];

        return nullptr;
    }
}
