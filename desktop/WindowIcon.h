#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>

// A program's window icon, the picture a task bar and a window switcher show:
// pixels the build made from the program's icon art, so that nothing is drawn
// or decoded for it at run time.
namespace WindowIcon
{
    constexpr int size = 128;

    // size x size pixels in the framework's own ARGB layout, as the build wrote them.
    struct Pixels
    {
        const unsigned char* data;
        size_t count;
    };

    // The pixels as an image; invalid when they are not of that size.
    juce::Image imageOf (const Pixels& pixels);

    // Hands the window system the icon of a window on the desktop.
    void giveTo (juce::Component& window, const Pixels& pixels);
}
