#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

// Draws a picture of the given size on a transparent image and writes it to
// the file as a PNG. Same drawing, same bytes. False, with the reason on
// standard error, when it cannot be written.
bool writePng (const juce::File& target, int width, int height,
               const std::function<void (juce::Graphics&, juce::Rectangle<float>)>& draw);
