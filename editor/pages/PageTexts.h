#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>

// The texts a page paints, as a table of (text, area) rows.
struct PageText
{
    const char* text;
    juce::Rectangle<int> area;
};

namespace PageStyle
{
    inline const juce::Colour labelColour { 200, 200, 200 };
    constexpr float fontHeight = 13.0f;
}

// Paints each row on one line in the label colour, justified left and centred vertically.
void paintPageTexts (juce::Graphics& g, const PageText* rows, size_t count, const juce::Font& font);

template <size_t count>
void paintPageTexts (juce::Graphics& g, const PageText (&rows)[count], const juce::Font& font)
{
    paintPageTexts (g, rows, count, font);
}
