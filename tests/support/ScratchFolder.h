#pragma once

#include <juce_core/juce_core.h>

// A fresh folder under the temporary folder, removed with everything in it
// when the object goes.
class ScratchFolder
{
public:
    explicit ScratchFolder (const juce::String& prefix = "qz61-test");
    ~ScratchFolder();

    ScratchFolder (const ScratchFolder&) = delete;
    ScratchFolder& operator= (const ScratchFolder&) = delete;

    const juce::File& folder() const noexcept { return root; }
    juce::String path() const { return root.getFullPathName(); }
    juce::File file (const juce::String& name) const { return root.getChildFile (name); }

private:
    juce::File root;
};
