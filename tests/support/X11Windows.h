#pragma once

// Finding a program's top-level window on the X display from the outside, by
// its name, as the window system sees it. Header-only: tests and benchmarks
// that start the editor as a child process share it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace X11Windows
{
    // How long a program started by a test may take to show its window: a
    // busy machine, or a sanitizer build, starts it slowly.
    constexpr std::chrono::seconds programStartCeiling { 60 };

    struct DisplayCloser { void operator() (Display* d) const { XCloseDisplay (d); } };

    // A connection of the test's own to the display, closed when it goes.
    using Connection = std::unique_ptr<Display, DisplayCloser>;

    inline Connection connect() { return Connection (XOpenDisplay (nullptr)); }

    // Other programs' windows come and go while the window tree is walked;
    // Xlib's own handler would end the process at the first one that vanished.
    inline int ignoreErrors (Display*, XErrorEvent*) { return 0; }

    inline std::string windowName (Display* display, Window window)
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, remaining = 0;
        unsigned char* data = nullptr;
        std::string name;

        if (XGetWindowProperty (display, window, XA_WM_NAME, 0, 256, False, AnyPropertyType,
                                &type, &format, &items, &remaining, &data) == Success && data != nullptr)
        {
            if (format == 8)
                name.assign (reinterpret_cast<const char*> (data), items);

            XFree (data);
        }

        return name;
    }

    inline std::vector<Window> childrenOf (Display* display, Window window)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        std::vector<Window> found;

        if (XQueryTree (display, window, &root, &parent, &children, &count) && children != nullptr)
        {
            found.assign (children, children + count);
            XFree (children);
        }

        return found;
    }

    inline bool isViewable (Display* display, Window window)
    {
        XWindowAttributes attributes {};
        return XGetWindowAttributes (display, window, &attributes) && attributes.map_state == IsViewable;
    }

    // The window's parent, or 0 when the window is gone.
    inline Window parentOf (Display* display, Window window)
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;

        if (! XQueryTree (display, window, &root, &parent, &children, &count))
            return 0;

        if (children != nullptr)
            XFree (children);

        return parent;
    }

    // Whether the keyboard goes to the window or to a window inside it.
    inline bool holdsFocus (Display* display, Window window)
    {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus (display, &focus, &revert);

        for (; focus != None && focus != PointerRoot && focus != DefaultRootWindow (display); focus = parentOf (display, focus))
            if (focus == window)
                return true;

        return false;
    }

    // Every mapped top-level window: the children of the root and, under a
    // window manager, the programs' windows inside its frames.
    inline std::vector<Window> viewableWindows (Display* display)
    {
        std::vector<Window> viewable;

        for (const auto top : childrenOf (display, DefaultRootWindow (display)))
        {
            if (! isViewable (display, top))
                continue;

            viewable.push_back (top);

            for (const auto framed : childrenOf (display, top))
                if (isViewable (display, framed))
                    viewable.push_back (framed);
        }

        return viewable;
    }

    // The process that made a window, as its program tells the window system
    // (_NET_WM_PID); 0 where it tells none.
    inline long processOf (Display* display, Window window)
    {
        const Atom property = XInternAtom (display, "_NET_WM_PID", True);
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, remaining = 0;
        unsigned char* data = nullptr;
        long process = 0;

        if (property != None
            && XGetWindowProperty (display, window, property, 0, 1, False, XA_CARDINAL,
                                   &type, &format, &items, &remaining, &data) == Success && data != nullptr)
        {
            // Xlib hands 32-bit items over as longs.
            if (format == 32 && items == 1)
                process = *reinterpret_cast<const long*> (data);

            XFree (data);
        }

        return process;
    }

    // The first mapped top-level window with this name, or 0; with a process,
    // only a window of that process: a program that just ended may still have
    // its window on the server for a moment.
    inline Window findViewable (Display* display, const std::string& name, long process = 0)
    {
        for (const auto window : viewableWindows (display))
            if (windowName (display, window) == name && (process == 0 || processOf (display, window) == process))
                return window;

        return 0;
    }

    // Polls until the window (with a process, that process's) shows or the
    // time is up; 0 when it did not show.
    inline Window waitForViewable (Display* display, const std::string& name, std::chrono::milliseconds timeout,
                                   long process = 0, std::chrono::milliseconds poll = std::chrono::milliseconds (20))
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;

        for (;;)
        {
            if (const auto window = findViewable (display, name, process))
                return window;

            if (std::chrono::steady_clock::now() >= deadline)
                return 0;

            std::this_thread::sleep_for (poll);
        }
    }

    // Moves a window from a connection of its own. The window's owner sees the
    // move after every event the server queued for it before: a marker that
    // tells when those have all been handled.
    inline bool moveFromOutside (unsigned long window, int x, int y)
    {
        const auto display = connect();
        if (display == nullptr)
            return false;

        XMoveWindow (display.get(), static_cast<Window> (window), x, y);
        XSync (display.get(), False);
        return true;
    }
}
