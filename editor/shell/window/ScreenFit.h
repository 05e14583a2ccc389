#pragma once

#include "shell/window/WindowFit.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

// The main window's fit on the screen it opens on: the main screen's work
// area (the part the window manager's panels leave), the desktop's scale
// and the factor the window is drawn smaller by to fit it. Message thread,
// once the framework has opened its display.
struct ScreenFit
{
    WindowFit fit;
    juce::Rectangle<int> workArea;      // in the display's pixels
    double desktopScale = 1.0;          // the display's pixels a point

    // For a window of this size in points.
    static ScreenFit forWindow (juce::Rectangle<int> size);

    // The display's pixels a point of the window.
    double windowScale() const noexcept { return desktopScale * fit.factor; }

    // The window's top-left corner, in its own points, that centres it in the work area.
    juce::Point<int> centredTopLeft (juce::Rectangle<int> size) const;

    // The line told on standard error when the window had to be drawn smaller; else empty.
    std::string notice (const std::string& program, juce::Rectangle<int> size) const;
};
