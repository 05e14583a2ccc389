#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's colours as the controls use them.
namespace Palette
{
    inline const juce::Colour amber        { 243, 194, 115 };   // text and selection
    inline const juce::Colour darkTile     {  33,  34,  35 };   // selected row, checked tile, scroll track
    inline const juce::Colour tile         {  66,  69,  71 };   // other rows and tiles
    inline const juce::Colour outline      { 160, 162, 163 };
    inline const juce::Colour lightText    { 229, 229, 229 };
    inline const juce::Colour valueRed     { 165,  19,  24 };
    inline const juce::Colour scrollThumb  { 177, 177, 184 };
    inline const juce::Colour invisible    { juce::Colours::white.withAlpha ((juce::uint8) 0) };
}
