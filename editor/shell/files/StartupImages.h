#pragma once

#include <juce_core/juce_core.h>

#include "store/SettingsImage.h"

// Fills the freshly constructed current and clean images at start: from the working copy when it
// exists and passes its checks, else from the built-in factory image.
// Returns true when the working copy was used.
bool fillStartupImages (SettingsImage& current, SettingsImage& clean, const juce::File& workingCopy);
