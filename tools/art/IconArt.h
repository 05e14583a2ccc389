#pragma once

#include <juce_graphics/juce_graphics.h>

// The programs' icons, drawn at any square size: a dark rounded tile with a
// row of keys along its bottom, and above the keys the editor's knob or
// Keyflash's flash.
namespace IconArt
{
    using Area = juce::Rectangle<float>;

    void editor (juce::Graphics& g, Area area);

    void keyflash (juce::Graphics& g, Area area);
}
