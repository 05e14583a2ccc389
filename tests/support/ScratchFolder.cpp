/*
 * Makes a uniquely named folder under the temporary folder and removes it, with its contents, on
 * destruction.
 */
#include "support/ScratchFolder.h"

#include <cstdlib>
#include <stdexcept>

ScratchFolder::ScratchFolder (const juce::String& prefix)
{
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile (prefix + "-XXXXXX")
                       .getFullPathName()
                       .toStdString();

    // mkdtemp writes over the six X's in place, so the pattern must be writable. A failure throws
    // instead of leaving an empty root.
    if (::mkdtemp (pattern.data()) == nullptr)
        throw std::runtime_error ("cannot create a scratch folder");

    root = juce::File (pattern);
}

ScratchFolder::~ScratchFolder()
{
    root.deleteRecursively();
}
