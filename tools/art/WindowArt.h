#pragma once

#include <juce_graphics/juce_graphics.h>

// The large pieces: the main window's background and the background of the
// message boxes and dialogs.
namespace WindowArt
{
    using Area = juce::Rectangle<float>;

    // The 1280 x 680 window: title strip, the panels' plates, the surface's
    // modules and the bed of the on-screen keyboard.
    void windowBackground (juce::Graphics& g, Area area);

    void dialogBackground (juce::Graphics& g, Area area);
}
