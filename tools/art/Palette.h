#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's palette, and the few neutral shades the art builds from it.
namespace Palette
{
    const juce::Colour amber     { 243, 194, 115 };   // text and selection
    const juce::Colour darkTile  {  33,  34,  35 };   // dark tile, selected row
    const juce::Colour tile      {  66,  69,  71 };   // normal tile or row
    const juce::Colour outline   { 160, 162, 163 };   // light outline
    const juce::Colour lightText { 229, 229, 229 };
    const juce::Colour valueRed  { 165,  19,  24 };

    const juce::Colour caption   { 200, 200, 200 };   // painted captions of the pages
    const juce::Colour edge      {  12,  12,  13 };   // the dark 1 px edge of every part
    const juce::Colour well      {  17,  18,  19 };   // recesses, grooves, fields
    const juce::Colour panel     {  36,  38,  40 };   // panel plates
    const juce::Colour chassis   {  24,  25,  26 };   // the window body
}
