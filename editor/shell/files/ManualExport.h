#pragma once

#include <juce_core/juce_core.h>

// Writes the embedded owner's manual into the data folder unless a file of
// exactly the embedded size is already there. Returns the manual's path.
juce::String exportEmbeddedManual();
