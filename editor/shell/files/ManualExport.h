#pragma once

#include <juce_core/juce_core.h>

// Writes the embedded owner's manual into the data folder unless a file of
// exactly the embedded size is already there; why not, when it cannot.
juce::Result exportEmbeddedManual();
