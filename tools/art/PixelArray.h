#pragma once

#include <juce_graphics/juce_graphics.h>

// An image's pixels as a C++ array of unsigned char, row by row in the
// framework's own layout, 32 bytes to a line.
void writePixelArray (juce::MemoryOutputStream& out, const juce::Image& image, const juce::String& array);
