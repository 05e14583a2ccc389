#pragma once

#include <juce_core/juce_core.h>

#include "store/SettingsImage.h"
#include "store/WholeBlocks.h"
#include "store/WorkingCopy.h"

// How the editor started: from the working copy, or from the factory image
// and why.
struct StartupReport
{
    bool fromWorkingCopy = false;
    // The working copy holds edits that no settings file holds.
    bool unsavedEdits = false;

    // A working copy that failed its checks: why, where it is now, and what
    // of it is still whole.
    juce::String refusedBecause;
    juce::File keptAs;
    juce::String notMovedBecause;
    WholeBlocks whole;

    bool refused() const noexcept { return refusedBecause.isNotEmpty(); }
};

// How the start may treat the data folder.
enum class FolderUse
{
    own,        // this editor keeps the working copy
    readOnly    // another editor keeps it: read, never changed
};

// Fills the freshly constructed current and clean images at start: from the
// working copy when it exists and passes its checks, else from the built-in
// factory image. A working copy that fails its checks is moved aside, never
// overwritten. Read only, the folder is left as it is, and what the working
// copy holds counts as kept: it is the other editor's.
StartupReport fillStartupImages (SettingsImage& current, SettingsImage& clean, WorkingCopy& workingCopy,
                                 FolderUse use = FolderUse::own, juce::Time now = juce::Time::getCurrentTime());

// Fills the image from the built-in factory image.
void loadFactoryImage (SettingsImage& image);
