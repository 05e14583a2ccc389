#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The framework's Linux loop handles X events when the X connection has new
// data. Events that Xlib reads off the connection while it waits for
// something else (a paint's completion, a reply) stay in Xlib's queue, where
// the loop does not look, until more data comes: a key pressed at that moment
// waits for the next pointer move. At each frame of the window this hands
// the framework whatever Xlib holds. Message thread only.
class XEventQueueWatch
{
public:
    // The component must outlive the watch.
    explicit XEventQueueWatch (juce::Component& window);

    // True when Xlib holds events that the loop has not handled.
    static bool eventsQueued();

    // The events Xlib holds, handled now as the loop would handle them.
    static void handleQueuedEvents();

private:
    juce::VBlankAttachment frames;

    JUCE_DECLARE_NON_COPYABLE (XEventQueueWatch)
};
