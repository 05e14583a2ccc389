// Starts the real editor on the X display and checks its main window from the
// outside, as the window system sees it.
#include <gtest/gtest.h>

#include "support/ScratchFolder.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

// The process environment, passed as is to the spawned editor so that it opens on the same X
// display as this test.
extern char** environ;

namespace
{
    using Clock = std::chrono::steady_clock;

    // The deleter for the unique_ptr in the test, so the display connection is closed on every
    // exit path, including a failed ASSERT.
    struct DisplayCloser { void operator() (Display* d) const { XCloseDisplay (d); } };

    // Other tests' windows come and go on the same display while this one
    // walks the window tree; Xlib's own handler would end the process, and
    // leave the editor running, at the first window that vanished.
    int ignoreXErrors (Display*, XErrorEvent*) { return 0; }

    // Owns the editor as a child process from spawn to end: the test reads its exit status through
    // waitForExit, and the destructor makes sure no editor outlives the test.
    class EditorProcess
    {
    public:
        EditorProcess()
        {
            // posix_spawn takes a char* const array, hence the const_cast; the array ends with the
            // nullptr that argv requires.
            char* argv[] = { const_cast<char*> (QZ61_EDITOR_PATH), nullptr };
            // posix_spawn returns 0 on success. The null file actions and attributes leave the
            // child with this process's descriptors and signal settings.
            started = ::posix_spawn (&pid, QZ61_EDITOR_PATH, nullptr, nullptr, argv, environ) == 0;
        }

        ~EditorProcess()
        {
            // A process that was already reaped by waitForExit is not signalled again; otherwise
            // it is killed, and waitpid reaps it so that no zombie is left behind.
            if (started && ! exited)
            {
                ::kill (pid, SIGKILL);
                ::waitpid (pid, nullptr, 0);
            }
        }

        // The exit status once the process has ended within the time-out, else -1.
        int waitForExit (std::chrono::milliseconds timeout)
        {
            const auto deadline = Clock::now() + timeout;

            while (Clock::now() < deadline)
            {
                int status = 0;
                // WNOHANG returns at once while the child still runs, so the loop polls every 20
                // ms until the deadline.
                if (::waitpid (pid, &status, WNOHANG) == pid)
                {
                    exited = true;
                    // A normal exit gives its code; a signal gives 128 plus its number, so a
                    // SIGKILL (9) reads as 137.
                    return WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
                }
                std::this_thread::sleep_for (std::chrono::milliseconds (20));
            }

            // -1 means the child was still running at the deadline, and exited stays false so the
            // destructor still kills it.
            return -1;
        }

        bool started = false;

    private:
        pid_t pid = 0;
        bool exited = false;
    };

    std::string windowName (Display* display, Window window)
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, remaining = 0;
        unsigned char* data = nullptr;
        std::string name;

        // The length is counted in 32-bit units, so at most 1024 bytes of WM_NAME are read and a
        // longer title comes back cut short.
        if (XGetWindowProperty (display, window, XA_WM_NAME, 0, 256, False, AnyPropertyType,
                                &type, &format, &items, &remaining, &data) == Success && data != nullptr)
        {
            // Only 8-bit data is taken as text, with items as its byte count. Any other format
            // leaves the name empty, so no window with such a title can match.
            if (format == 8)
                name.assign (reinterpret_cast<const char*> (data), items);
            XFree (data);
        }

        return name;
    }

    // Checks only the root window's direct children, on a fresh tree each pass, and polls every 50
    // ms until one has exactly this title and is viewable. It returns 0 at the deadline.
    Window findViewableWindow (Display* display, const std::string& title, std::chrono::milliseconds timeout)
    {
        const auto deadline = Clock::now() + timeout;

        while (Clock::now() < deadline)
        {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            Window found = 0;

            if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count))
            {
                for (unsigned i = 0; i < count && found == 0; ++i)
                {
                    XWindowAttributes attributes {};
                    if (windowName (display, children[i]) == title
                        && XGetWindowAttributes (display, children[i], &attributes)
                        && attributes.map_state == IsViewable)
                        found = children[i];
                }
                if (children != nullptr)
                    XFree (children);
            }

            if (found != 0)
                return found;

            std::this_thread::sleep_for (std::chrono::milliseconds (50));
        }

        return 0;
    }
}

TEST (EditorWindow, BorderlessFixedCentredAndQuitsWhenAsked)
{
    std::unique_ptr<Display, DisplayCloser> display (XOpenDisplay (nullptr));
    if (display == nullptr)
        GTEST_SKIP() << "no X display";

    auto* d = display.get();
    // Installed before the editor starts, so a window that vanishes between XQueryTree and the
    // property reads makes a lookup fail instead of ending the process.
    XSetErrorHandler (ignoreXErrors);
    const Atom motifHints = XInternAtom (d, "_MOTIF_WM_HINTS", False);
    const Atom protocols = XInternAtom (d, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom (d, "WM_DELETE_WINDOW", False);
    XSync (d, False);

    EditorProcess editor;
    ASSERT_TRUE (editor.started);

    const Window window = findViewableWindow (d, "Varnholt QZ61 Editor", std::chrono::seconds (20));
    ASSERT_NE (window, 0u) << "the editor's window did not appear";

    XWindowAttributes attributes {};
    ASSERT_TRUE (XGetWindowAttributes (d, window, &attributes));
    EXPECT_EQ (attributes.width, 1280);
    EXPECT_EQ (attributes.height, 680);

    int rootX = 0, rootY = 0;
    Window child = 0;
    // Takes the window's origin in root coordinates, so the check sees where it sits on screen
    // whatever frame it is placed in.
    XTranslateCoordinates (d, window, DefaultRootWindow (d), 0, 0, &rootX, &rootY, &child);
    const int screenWidth = DisplayWidth (d, DefaultScreen (d));
    const int screenHeight = DisplayHeight (d, DefaultScreen (d));
    // On a 1920 by 1080 screen the editor must sit at 320, 200. The tolerance of 1 allows for
    // rounding when the screen width or height is odd.
    EXPECT_NEAR (rootX, (screenWidth - 1280) / 2, 1);
    EXPECT_NEAR (rootY, (screenHeight - 680) / 2, 1);

    // No decorations from the window manager.
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ (XGetWindowProperty (d, window, motifHints, 0, 5, False, AnyPropertyType,
                                   &type, &format, &items, &remaining, &data), Success);
    ASSERT_NE (data, nullptr) << "no _MOTIF_WM_HINTS";
    ASSERT_GE (items, 3u);
    // Xlib returns format-32 property data as an array of long, whatever the server's word size.
    const auto* hints = reinterpret_cast<const long*> (data);
    EXPECT_NE (hints[0] & 2, 0) << "decorations flag";
    EXPECT_EQ (hints[2], 0) << "decorations";
    XFree (data);

    // Not resizable: its minimum and maximum size are its size, once the
    // window has settled after its first paint.
    XSizeHints sizeHints {};
    // Fills sizeHints by reference, so after the final call the assertions below read the newest
    // hints.
    const auto fixedSize = [&]
    {
        long supplied = 0;
        return XGetWMNormalHints (d, window, &sizeHints, &supplied)
            && (sizeHints.flags & PMinSize) && (sizeHints.flags & PMaxSize);
    };
    const auto deadline = Clock::now() + std::chrono::seconds (10);
    while (! fixedSize() && Clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (20));

    ASSERT_TRUE (fixedSize());
    EXPECT_EQ (sizeHints.min_width, 1280);
    EXPECT_EQ (sizeHints.max_width, 1280);
    EXPECT_EQ (sizeHints.min_height, 680);
    EXPECT_EQ (sizeHints.max_height, 680);

    // Asked to close by the window system, it quits.
    XEvent event {};
    // The WM_DELETE_WINDOW message a window manager sends when asked to close. With format 32,
    // l[0] carries the protocol atom and l[1] the time.
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long> (deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, XSendEvent delivers the event to the client that created the
    // window, which is the editor.
    XSendEvent (d, window, False, NoEventMask, &event);
    XFlush (d);

    // 0 means a clean quit, -1 means it did not end within 20 seconds, and 128 or more means it
    // died on a signal.
    EXPECT_EQ (editor.waitForExit (std::chrono::seconds (20)), 0);
}
