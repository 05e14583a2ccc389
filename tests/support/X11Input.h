#pragma once

// The user's hands on the X display, through the server's test extension:
// pointer moves, clicks and key presses reach programs as a real mouse's and
// keyboard's do, through the server's own pointer and focus. Header-only;
// link X11::Xtst.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <thread>

namespace X11Input
{
    inline bool available (Display* display)
    {
        int event = 0, error = 0, major = 0, minor = 0;
        return XTestQueryExtension (display, &event, &error, &major, &minor) != 0;
    }

    // To a point of the screen.
    inline void movePointerTo (Display* display, int x, int y)
    {
        XTestFakeMotionEvent (display, DefaultScreen (display), x, y, CurrentTime);
        XSync (display, False);
    }

    // To a point of a window, in its coordinates.
    inline void movePointerTo (Display* display, Window window, int x, int y)
    {
        int rootX = 0, rootY = 0;
        Window child = 0;
        XTranslateCoordinates (display, window, DefaultRootWindow (display), x, y, &rootX, &rootY, &child);
        movePointerTo (display, rootX, rootY);
    }

    // The first button pressed and released at a point of the window.
    inline void clickAt (Display* display, Window window, int x, int y)
    {
        movePointerTo (display, window, x, y);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XSync (display, False);
    }

    // A key pressed and released, to whichever window has the focus.
    inline void pressKey (Display* display, KeySym key)
    {
        const auto code = XKeysymToKeycode (display, key);
        XTestFakeKeyEvent (display, code, True, CurrentTime);
        XTestFakeKeyEvent (display, code, False, CurrentTime);
        XSync (display, False);
    }

    // Keys held down one after the other and let go in reverse, as a hand
    // plays Ctrl+Shift+S: the modifiers first, the key last.
    inline void pressChord (Display* display, std::initializer_list<KeySym> keys)
    {
        for (const auto key : keys)
            XTestFakeKeyEvent (display, XKeysymToKeycode (display, key), True, CurrentTime);

        for (auto key = std::rbegin (keys); key != std::rend (keys); ++key)
            XTestFakeKeyEvent (display, XKeysymToKeycode (display, *key), False, CurrentTime);

        XSync (display, False);
    }

    // Waits until the program has reacted to the input sent to it, or the
    // time is up; true when it has. The framework handles X events only when
    // its connection has new data, and the events it has already read while
    // waiting for a reply sit in Xlib's queue until more data comes. A user's
    // hands keep sending; these do not, so while waiting this touches a
    // property of the program's window, which it ignores.
    inline bool waitForReaction (Display* display, Window programWindow, const std::function<bool()>& reacted,
                                 std::chrono::milliseconds timeout)
    {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + timeout;
        const Atom nudge = XInternAtom (display, "QZ61_TEST_NUDGE", False);
        auto lastNudge = Clock::now();

        while (! reacted())
        {
            if (Clock::now() > deadline)
                return reacted();

            if (Clock::now() - lastNudge > std::chrono::milliseconds (20))
            {
                const long value = 0;
                XChangeProperty (display, programWindow, nudge, XA_INTEGER, 32, PropModeReplace,
                                 reinterpret_cast<const unsigned char*> (&value), 1);
                XFlush (display);
                lastNudge = Clock::now();
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        return true;
    }
}
