#pragma once

#include <juce_graphics/juce_graphics.h>

// How far a window of a fixed size is drawn smaller than the desktop's
// scale asks, so that the whole of it fits the screen's work area; never
// smaller than its text stays legible at. Pure.
struct WindowFit
{
    // The scale that text of the window stays legible at, at the least.
    static constexpr double smallestLegible = 0.75;

    // The window's own factor on top of the desktop's scale: 1 when it fits.
    double factor = 1.0;
    // Whether the window, at that factor, lies whole in the work area.
    bool fitsWhole = true;

    bool isShrunk() const noexcept    { return factor < 1.0; }

    // The size in the window's points, the desktop's scale in display pixels
    // a point, the work area in display pixels.
    static WindowFit of (juce::Rectangle<int> windowSize, double desktopScale, juce::Rectangle<int> workArea);

    // The window's size in display pixels at a scale, as the framework rounds it.
    static juce::Rectangle<int> pixelSize (juce::Rectangle<int> windowSize, double scale);
};
