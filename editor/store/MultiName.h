#pragma once

#include <juce_core/juce_core.h>

#include "SettingsImage.h"
#include "store/ImageWriter.h"

// Multi names are at most 16 bytes, NUL-padded but not always NUL-terminated,
// one Latin-1 byte per character.
juce::String multiNameOf (const MultiBlock& multi);
juce::String nameFromBytes (const uint8_t* bytes, size_t maxLength);

// Writes at most 16 characters, NUL-padded; a character outside Latin-1 becomes '?'.
void storeMultiName (MultiBlock& multi, const juce::String& name);

// The same through the writer, as one step of all 16 bytes; straight into
// memory without a writer.
void writeMultiName (ImageWriter* writer, MultiBlock& multi, const juce::String& name);
