#include "shell/app/EmbeddedTypeface.h"

#include "resources/EmbeddedResources.h"

#include <cstdlib>

juce::Typeface::Ptr makeEmbeddedTypeface()
{
    const auto make = []
    {
        return juce::Typeface::createSystemTypefaceFor (BinaryData::CantarellRegular_otf,
                                                        static_cast<size_t> (BinaryData::CantarellRegular_otfSize));
    };

    if (std::getenv ("JUCE_FONT_PATH") != nullptr)
        return make();

    // A folder that cannot exist, under a file; unset again for the programs
    // the editor starts.
    ::setenv ("JUCE_FONT_PATH", "/dev/null/no-fonts", 1);
    auto typeface = make();
    ::unsetenv ("JUCE_FONT_PATH");
    return typeface;
}
