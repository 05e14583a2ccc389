#pragma once

#include <juce_core/juce_core.h>

#include "SettingsImage.h"

// The working copy that keeps the settings between runs, and beside it a
// marker that is there while the working copy holds edits that no settings
// file holds: the next start offers them for saving again. The settings
// file's layout is unchanged. Message thread only.
class WorkingCopy
{
public:
    explicit WorkingCopy (juce::File workingCopy);

    const juce::File& file() const noexcept   { return copy; }
    juce::File marker() const;                // "Temp_Config.unsaved"

    // Writes the image through a copy; with unsavedEdits, the marker is
    // written first, else removed after. The image keeps its bytes.
    juce::Result save (const SettingsImage& image, bool unsavedEdits);

    bool holdsUnsavedEdits() const;

    // Moves a working copy that failed its checks aside, to
    // "Temp_Config.damaged-<date>-<time>"; keptAs names it. When it cannot be
    // moved, no later save overwrites it and the result says why.
    juce::Result keepAside (juce::Time now, juce::File& keptAs);

private:
    juce::File copy;
    juce::String keptBecause;   // why a damaged working copy still sits at its place
};
