#pragma once

#include <juce_graphics/juce_graphics.h>

// A tiny bitmap typeface for the few words baked into small state images,
// seven pixels from cap line to base line.
namespace PixelText
{
    constexpr int height = 7;

    // Width in pixels of a word, one blank column between letters.
    int widthOf (const char* word);

    // Draws a word with its top-left corner at (x, y). Letters it does not
    // know are left out.
    void draw (juce::Graphics& g, const char* word, int x, int y, juce::Colour colour);

    // Draws a word centred in an image area, one pixel above the middle so
    // that the letters sit on a base line.
    void drawCentred (juce::Graphics& g, const char* word, juce::Rectangle<int> area, juce::Colour colour);
}
