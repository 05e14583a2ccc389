/*
 * Attaches a vertical-blank callback to the window that checks Xlib's queue, and passes anything
 * found to the framework's handler for the X connection's descriptor. On other platforms nothing
 * is ever reported queued.
 */
#if defined (__linux__) || defined (__FreeBSD__)
 // Set before the framework headers so that their X11 declarations, used below, are included.
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "shell/platform/XEventQueueWatch.h"

#if JUCE_LINUX || JUCE_BSD
 #include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

namespace
{
   #if JUCE_LINUX || JUCE_BSD
    ::Display* framesDisplay()
    {
        auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
        return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    }
   #endif
}

XEventQueueWatch::XEventQueueWatch (juce::Component& window)
    : frames (&window, []
      {
          // Handled as a message of its own, not inside the frame's callback.
          if (eventsQueued())
              juce::MessageManager::callAsync ([] { handleQueuedEvents(); });
      })
{
}

bool XEventQueueWatch::eventsQueued()
{
   #if JUCE_LINUX || JUCE_BSD
    if (auto* display = framesDisplay())
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        // QueuedAlready counts only events already in Xlib's queue; it neither reads the
        // connection nor flushes.
        return juce::X11Symbols::getInstance()->xEventsQueued (display, QueuedAlready) > 0;
    }
   #endif

    return false;
}

void XEventQueueWatch::handleQueuedEvents()
{
   #if JUCE_LINUX || JUCE_BSD
    auto* display = framesDisplay();

    // Checked again because the posted call runs later, and the loop may have emptied the queue in
    // the meantime.
    if (display == nullptr || ! eventsQueued())
        return;

    // The framework's own handler of the connection takes every queued event.
    const int connection = juce::X11Symbols::getInstance()->xConnectionNumber (display);
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (connection);
   #endif
}
