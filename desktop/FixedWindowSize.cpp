/*
 * Pins a desktop window's X size hints to its current size, with equal minimum and maximum, so the
 * window manager offers no resizing. On other platforms it does nothing.
 */
#if defined (__linux__) || defined (__FreeBSD__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "desktop/FixedWindowSize.h"

void holdWindowAtItsSize (juce::Component& window)
{
   #if JUCE_LINUX || JUCE_BSD
    auto* peer = window.getPeer();
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    // Without a peer or an open display there is no X window to give hints to.
    if (peer == nullptr || display == nullptr)
        return;

    const auto scale = peer->getPlatformScaleFactor();
    // The peer's bounds are in logical units but X hints take physical pixels. At scale 1.5, a 400
    // × 300 window hints 600 × 450.
    const auto bounds = (peer->getBounds().toDouble() * scale).toNearestInt();
    auto& x11 = *juce::X11Symbols::getInstance();

    // The X lock is held across allocating, filling, sending and freeing the hints.
    juce::XWindowSystemUtilities::ScopedXLock lock;

    if (auto* hints = x11.xAllocSizeHints())
    {
        hints->flags = USPosition | USSize | PMinSize | PMaxSize;
        hints->x = bounds.getX();
        hints->y = bounds.getY();
        hints->width = hints->min_width = hints->max_width = bounds.getWidth();
        hints->height = hints->min_height = hints->max_height = bounds.getHeight();

        x11.xSetWMNormalHints (display, static_cast<::Window> (reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle())), hints);
        x11.xFree (hints);
    }
   #else
    juce::ignoreUnused (window);
   #endif
}
