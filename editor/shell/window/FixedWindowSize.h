#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Tells the window system that a desktop window keeps its current size: its
// minimum and maximum size are that size. The framework rewrites the X size
// hints without the limits on every move and on the window's first paint, so
// the window calls this after each of them.
void holdWindowAtItsSize (juce::Component& window);
