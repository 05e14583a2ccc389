#pragma once

#include "DesktopScale.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// What the desktop says on the framework's own X connection and in the
// environment: its scale settings and the work area of its screens. Message
// thread, after the framework has opened its display.
namespace X11DesktopSettings
{
    DesktopScale::Settings readScaleSettings();

    // The current desktop's work area (_NET_WORKAREA: the screen less the
    // panels), in the display's pixels; nothing without a window manager
    // that says it.
    std::optional<juce::Rectangle<int>> workArea();
}
