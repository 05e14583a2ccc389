#pragma once

// What a program tells the window manager about its top-level window, read
// from the outside: its size limits and its icon. Header-only, for the tests
// that start a program as a child.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>
#include <vector>

namespace WindowManagerHints
{
    // The window's size hints once they carry a minimum and a maximum size;
    // nothing before. The framework writes hints without limits as the
    // window is placed and first painted.
    inline std::optional<XSizeHints> sizeLimits (Display* display, Window window)
    {
        XSizeHints hints {};
        long supplied = 0;

        if (XGetWMNormalHints (display, window, &hints, &supplied) != 0
            && (hints.flags & PMinSize) != 0 && (hints.flags & PMaxSize) != 0)
            return hints;

        return std::nullopt;
    }

    // The window's _NET_WM_ICON: width, height, then a pixel a number; empty
    // while there is none. Xlib widens each 32-bit item to a long, with its sign.
    inline std::vector<unsigned long> icon (Display* display, Window window)
    {
        const Atom iconAtom = XInternAtom (display, "_NET_WM_ICON", False);
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, remaining = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> values;

        if (XGetWindowProperty (display, window, iconAtom, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &items,
                                &remaining, &data) == Success && data != nullptr && format == 32)
        {
            const auto* longs = reinterpret_cast<const unsigned long*> (data);
            values.assign (longs, longs + items);
        }

        if (data != nullptr)
            XFree (data);

        return values;
    }
}
