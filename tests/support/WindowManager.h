#pragma once

// A window manager on the test's display for the life of the object, where
// one is installed (openbox): the programs' windows are then framed, focused
// and stacked as on a desktop. Header-only; link X11.
#include "support/ChildProgram.h"
#include "support/PollUntil.h"
#include "support/X11Windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <unistd.h>

class WindowManager
{
public:
    static constexpr const char* program = "/usr/bin/openbox";

    static bool installed()   { return ::access (program, X_OK) == 0; }

    // Starts it and waits until it manages the display: the one DISPLAY
    // names, or the one named.
    explicit WindowManager (Display* display, const std::string& displayName = {})
    {
        if (! installed())
            return;

        manager = displayName.empty() ? std::make_unique<ChildProgram> (program)
                                      : std::make_unique<ChildProgram> (program, std::vector<std::string>(),
                                                                        ProcessArguments::Changes { { "DISPLAY", displayName } });
        const Atom check = XInternAtom (display, "_NET_SUPPORTING_WM_CHECK", False);

        running = pollUntil ([&]
        {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, remaining = 0;
            unsigned char* data = nullptr;
            const bool found = XGetWindowProperty (display, DefaultRootWindow (display), check, 0, 1, False, XA_WINDOW,
                                                   &type, &format, &items, &remaining, &data) == Success
                               && data != nullptr && items == 1;

            if (data != nullptr)
                XFree (data);

            return found;
        }, std::chrono::seconds (30));

        running = running && framesAWindow (display);
    }

    // False where none is installed, or when it did not take the display.
    bool isRunning() const noexcept   { return running; }

private:
    // The manager names itself on the display early in its start, before it
    // handles windows: a window mapped then may never be framed. A probe
    // window, mapped again while it is not, tells when it frames windows.
    static bool framesAWindow (Display* display)
    {
        const auto root = DefaultRootWindow (display);
        const auto probe = XCreateSimpleWindow (display, root, 0, 0, 1, 1, 0, 0, 0);
        auto lastMap = std::chrono::steady_clock::now() - std::chrono::seconds (1);

        const bool framed = pollUntil ([&]
        {
            if (std::chrono::steady_clock::now() - lastMap >= std::chrono::seconds (1))
            {
                XMapWindow (display, probe);
                XFlush (display);
                lastMap = std::chrono::steady_clock::now();
            }

            const auto parent = X11Windows::parentOf (display, probe);
            return parent != 0 && parent != root;
        }, std::chrono::seconds (30));

        XDestroyWindow (display, probe);
        XSync (display, False);
        return framed;
    }

    std::unique_ptr<ChildProgram> manager;
    bool running = false;
};
