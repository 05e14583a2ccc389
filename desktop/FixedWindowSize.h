#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Tells the window manager that a desktop window keeps its current size (its
// minimum and maximum size are that size), so it offers no maximise or resize.
// The framework rewrites the X size hints without the limits whenever it sets
// the window's bounds and on the first paint, so the window calls this after
// each of them.
void holdWindowAtItsSize (juce::Component& window);
