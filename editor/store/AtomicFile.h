#pragma once

#include <juce_core/juce_core.h>

// Replaces the target's whole content: the bytes go to a temporary file in the
// same folder, which is flushed to disk and then renamed over the target.
// A failure at any point leaves the old file as it was.
bool replaceFileContent (const juce::File& target, const void* data, size_t size);

// Reads at most maxBytes from the start of the file; empty when it cannot be opened.
juce::MemoryBlock readFileStart (const juce::File& file, size_t maxBytes);
