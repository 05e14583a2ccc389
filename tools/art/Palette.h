#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's palette.
namespace Palette
{
    const juce::Colour amber     { 243, 194, 115 };   // text and selection
    const juce::Colour darkTile  {  33,  34,  35 };   // dark tile, selected row
    const juce::Colour tile      {  66,  69,  71 };   // normal tile or row
    const juce::Colour outline   { 160, 162, 163 };   // light outline
    const juce::Colour lightText { 229, 229, 229 };
    const juce::Colour valueRed  { 165,  19,  24 };
}
