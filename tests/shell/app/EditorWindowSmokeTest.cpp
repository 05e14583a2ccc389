// Starts the real editor on the X display and checks its main window from the
// outside, as the window system sees it; its size, its size hints and its icon
// are checked with Keyflash's (tests/programs).
#include <gtest/gtest.h>

#include "device/LinkTexts.h"
#include "support/ChildProgram.h"
#include "support/PollUntil.h"
#include "support/ScratchFolder.h"
#include "support/WindowManagerHints.h"
#include "support/X11Input.h"
#include "support/X11Windows.h"

#include <chrono>
#include <memory>
#include <thread>
#include <unistd.h>

TEST (EditorWindow, BorderlessCentredAndQuitsWhenAsked)
{
    const auto display = X11Windows::connect();
    if (display == nullptr)
        GTEST_SKIP() << "no X display";

    auto* d = display.get();
    XSetErrorHandler (X11Windows::ignoreErrors);
    const Atom motifHints = XInternAtom (d, "_MOTIF_WM_HINTS", False);
    const Atom protocols = XInternAtom (d, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom (d, "WM_DELETE_WINDOW", False);
    XSync (d, False);

    ChildProgram editor (QZ61_EDITOR_PATH);
    ASSERT_TRUE (editor.started());

    const Window window = X11Windows::waitForViewable (d, "Varnholt QZ61 Editor", X11Windows::programStartCeiling);
    ASSERT_NE (window, 0u) << "the editor's window did not appear; exit status "
                           << editor.waitForExit (std::chrono::milliseconds (0)) << " (-1: still running)";

    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates (d, window, DefaultRootWindow (d), 0, 0, &rootX, &rootY, &child);
    const int screenWidth = DisplayWidth (d, DefaultScreen (d));
    const int screenHeight = DisplayHeight (d, DefaultScreen (d));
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
    const auto* hints = reinterpret_cast<const long*> (data);
    EXPECT_NE (hints[0] & 2, 0) << "decorations flag";
    EXPECT_EQ (hints[2], 0) << "decorations";
    XFree (data);

    // Asked to close by the window system, once the window has settled after
    // its first paint (its size hints carry their limits), it quits.
    ASSERT_TRUE (pollUntil ([&] { return WindowManagerHints::sizeLimits (d, window).has_value(); }, std::chrono::seconds (30)));

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long> (deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent (d, window, False, NoEventMask, &event);
    XFlush (d);

    // Read while the editor waited for a reply, the request sits in Xlib's
    // queue until more data comes, as a desktop's traffic always brings.
    int status = -1;
    X11Input::waitForReaction (d, window, [&]
    {
        if (status == -1)
            status = editor.waitForExit (std::chrono::milliseconds (0));

        return status != -1;
    }, std::chrono::seconds (30));

    EXPECT_EQ (status, 0) << "-1: still running after the close request";
}

// Without an ALSA sequencer the port lists, read every half second, stay
// empty: the editor says so once, in its own words, and the ALSA library
// prints nothing.
TEST (EditorWindow, WithoutMidiPortsSaysSoOnceAndNoAlsaErrors)
{
    if (::access ("/dev/snd/seq", F_OK) == 0)
        GTEST_SKIP() << "this machine has an ALSA sequencer";

    const auto display = X11Windows::connect();
    if (display == nullptr)
        GTEST_SKIP() << "no X display";

    XSetErrorHandler (X11Windows::ignoreErrors);
    ScratchFolder folder ("qz61-editor-stderr");
    const auto errors = folder.file ("stderr.txt");
    ChildProgram editor (QZ61_EDITOR_PATH, errors.getFullPathName().toStdString());
    ASSERT_TRUE (editor.started());

    const Window window = X11Windows::waitForViewable (display.get(), "Varnholt QZ61 Editor", X11Windows::programStartCeiling);
    ASSERT_NE (window, 0u) << "the editor's window did not appear";

    // The first refresh of the port lists has said it.
    const auto said = [&] { return errors.loadFileAsString(); };
    ASSERT_TRUE (pollUntil ([&] { return said().contains (LinkText::noPorts) || said().contains ("ALSA lib"); },
                            std::chrono::seconds (20)))
        << said();

    // Then it is watched over several more refreshes.
    std::this_thread::sleep_for (std::chrono::seconds (2));
    const auto text = said();
    EXPECT_FALSE (text.contains ("ALSA lib")) << text;
    EXPECT_FALSE (text.contains ("snd_seq")) << text;

    int notices = 0;
    for (auto from = text.indexOf (LinkText::noPorts); from >= 0; from = text.indexOf (from + 1, LinkText::noPorts))
        ++notices;

    EXPECT_EQ (notices, 1) << text;
}
