#pragma once

#include <juce_graphics/juce_graphics.h>

// The main window's icon: the program's own icon art, the picture its
// desktop icons are drawn from, at the size a window switcher shows.
namespace WindowIcon
{
    constexpr int size = 128;

    juce::Image editorIcon();
}
