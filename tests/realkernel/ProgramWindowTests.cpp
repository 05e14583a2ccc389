// The programs themselves, started as a user starts them, on the test
// machine's X display, with the simulated keyboard on the kernel's own
// stacks: the editor lists the keyboard's port and connects to it; Keyflash
// finds the one keyboard attached and writes an update file into it.
#include "GuestMachine.h"
#include "SequencerKeyboard.h"

#include "support/ChildProgram.h"
#include "support/ScratchFolder.h"
#include "support/TestPictures.h"
#include "support/X11Input.h"
#include "support/X11Windows.h"
#include "support/updater/SimulatedUpdateKeyboard.h"
#include "support/updater/UhidUpdateKeyboard.h"
#include "support/updater/UpdateFileBuilder.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>

using namespace std::chrono_literals;
using Heard = SimulatedKeyboard::Heard;

namespace
{
    using Clock = std::chrono::steady_clock;

    // The whole screen, for a person to look at when QZ61_PROGRAM_PICTURES names a folder.
    void picture (Display* display, const juce::String& name)
    {
        if (TestPictures::pathFrom ("QZ61_PROGRAM_PICTURES") == juce::File())
            return;

        const auto root = DefaultRootWindow (display);
        XWindowAttributes attributes {};
        XGetWindowAttributes (display, root, &attributes);
        auto* grabbed = XGetImage (display, root, 0, 0, static_cast<unsigned> (attributes.width),
                                   static_cast<unsigned> (attributes.height), AllPlanes, ZPixmap);

        if (grabbed == nullptr)
            return;

        juce::Image image (juce::Image::RGB, attributes.width, attributes.height, false);

        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x)
            {
                const auto pixel = XGetPixel (grabbed, x, y);
                image.setPixelAt (x, y, juce::Colour (static_cast<uint8_t> (pixel >> 16), static_cast<uint8_t> (pixel >> 8),
                                                      static_cast<uint8_t> (pixel)));
            }

        XDestroyImage (grabbed);
        TestPictures::writeInto ("QZ61_PROGRAM_PICTURES", name + ".png", image);
    }

    // A mapped top-level window that was not there before, or 0.
    Window newWindow (Display* display, const std::vector<Window>& before, std::chrono::milliseconds timeout)
    {
        const auto deadline = Clock::now() + timeout;

        while (Clock::now() < deadline)
        {
            for (const auto window : X11Windows::viewableWindows (display))
                if (std::find (before.begin(), before.end(), window) == before.end())
                    return window;

            std::this_thread::sleep_for (20ms);
        }

        return 0;
    }

    // Clicks at a point of the window until something new shows (the
    // start-up logo may still take the first clicks); that window, or 0.
    Window clickUntilAWindowShows (Display* display, Window window, int x, int y, std::chrono::milliseconds timeout)
    {
        const auto deadline = Clock::now() + timeout;

        while (Clock::now() < deadline)
        {
            const auto before = X11Windows::viewableWindows (display);
            X11Input::clickAt (display, window, x, y);

            if (const auto shown = newWindow (display, before, 3s))
                return shown;
        }

        return 0;
    }

    // The pixels of an area of a window, as the screen shows them now.
    std::vector<unsigned long> pixelsOf (Display* display, Window window, int x, int y, int width, int height)
    {
        std::vector<unsigned long> pixels;
        auto* grabbed = XGetImage (display, window, x, y, static_cast<unsigned> (width), static_cast<unsigned> (height),
                                   AllPlanes, ZPixmap);

        if (grabbed == nullptr)
            return pixels;

        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                pixels.push_back (XGetPixel (grabbed, column, row));

        XDestroyImage (grabbed);
        return pixels;
    }

    // Until the area shows the same twice, a fifth of a second apart.
    bool waitForStill (Display* display, Window window, int x, int y, int width, int height, std::chrono::milliseconds timeout)
    {
        auto last = pixelsOf (display, window, x, y, width, height);
        const auto deadline = Clock::now() + timeout;

        while (Clock::now() < deadline)
        {
            std::this_thread::sleep_for (200ms);
            auto now = pixelsOf (display, window, x, y, width, height);

            if (now == last)
                return true;

            last = std::move (now);
        }

        return false;
    }

    // Until the area holds more than one colour (text or a picture, not a blank fill).
    bool waitForDetail (Display* display, Window window, int x, int y, int width, int height, std::chrono::milliseconds timeout)
    {
        return X11Input::waitForReaction (display, window, [&]
        {
            const auto pixels = pixelsOf (display, window, x, y, width, height);
            return ! pixels.empty() && std::adjacent_find (pixels.begin(), pixels.end(), std::not_equal_to<>()) != pixels.end();
        }, timeout);
    }

    class Programs : public testing::Test
    {
    protected:
        void SetUp() override
        {
            display = X11Windows::connect();

            if (display == nullptr)
                GTEST_SKIP() << "no X display";

            XSetErrorHandler (X11Windows::ignoreErrors);
            ::setenv ("HOME", home.path().toRawUTF8(), 1);
        }

        // The program's window once it shows, or 0.
        Window windowOf (ChildProgram& program, const std::string& name)
        {
            return program.started() ? X11Windows::waitForViewable (display.get(), name, 180s) : 0;
        }

        X11Windows::Connection display;
        ScratchFolder home { "qz61-program-home" };
    };
}

// Device > Connect, the first entry of the dialog's list, "Connect": a port
// the editor must not list is made first, so that it would be that entry.
TEST_F (Programs, TheEditorListsTheKeyboardsPortAndConnectsToIt)
{
    QZ61_REQUIRE_DEVICE_NODE ("/dev/snd/seq");
    SequencerKeyboard notListed ("QZ61 USB", "QZ61 USB MIDI", "QZ61 USB MIDI");
    SequencerKeyboard keyboard ("QZ61", "QZ61 MIDI 1", "QZ61 MIDI 1");
    auto* d = display.get();

    ChildProgram editor (QZ61_EDITOR_PATH);
    const auto window = windowOf (editor, "Varnholt QZ61 Editor");
    ASSERT_NE (window, 0u) << "the editor's window did not appear";

    // Where the dialog will be, as the window shows it once painted and
    // still: the dialog is over it when most of those pixels have changed (a
    // control lit under the pointer changes a few, a late paint all of them).
    X11Input::movePointerTo (d, window, 1200, 60);
    ASSERT_TRUE (waitForDetail (d, window, 440, 270, 400, 170, 120s)) << "the editor's window was not painted";
    waitForStill (d, window, 440, 270, 400, 170, 30s);
    const auto pageArea = pixelsOf (d, window, 440, 270, 400, 170);

    const auto dialogShown = [&]
    {
        const auto now = pixelsOf (d, window, 440, 270, 400, 170);

        if (now.size() != pageArea.size())
            return false;

        size_t changed = 0;

        for (size_t i = 0; i < now.size(); ++i)
            if (now[i] != pageArea[i])
                ++changed;

        return changed * 2 > now.size();
    };

    // Device > "Connect", its first item, brings the dialog over the window;
    // a menu that took the click before it was ready is closed and opened again.
    const auto openDialog = [&]
    {
        const auto menu = clickUntilAWindowShows (d, window, 295, 29, 60s);

        if (menu == 0 || ! waitForDetail (d, menu, 4, 4, 60, 16, 30s))
            return;

        picture (d, "editor-device-menu");
        X11Input::clickAt (d, menu, 40, 12);
        X11Input::movePointerTo (d, window, 1200, 60);

        if (X11Input::waitForReaction (d, window, dialogShown, 20s))
            return;

        XWindowAttributes attributes {};

        if (XGetWindowAttributes (d, menu, &attributes) && attributes.map_state == IsViewable)
            X11Input::pressKey (d, XK_Escape);
    };

    // Its list opened, its first and only entry the keyboard's port, chosen;
    // "Connect". The dialog copies the candidates at its ticks: a list
    // opened before the first one holds nothing and shows no row; it is
    // opened again. The pointer, drawn on the screen with what it hovers
    // over, stays away from the first row while the row is looked at.
    const auto deadline = Clock::now() + 240s;
    bool connected = false;

    for (int attempt = 0; ! connected && Clock::now() < deadline; ++attempt)
    {
        if (! dialogShown())
        {
            openDialog();
            continue;
        }

        X11Input::movePointerTo (d, window, 1200, 60);
        waitForStill (d, window, 560, 360, 200, 10, 10s);
        const auto closedRow = pixelsOf (d, window, 560, 360, 200, 10);
        X11Input::clickAt (d, window, 670, 344);

        if (! X11Input::waitForReaction (d, window, [&] { return pixelsOf (d, window, 560, 360, 200, 10) != closedRow; }, 10s))
            continue;

        picture (d, "editor-list-" + juce::String (attempt));
        X11Input::clickAt (d, window, 670, 366);

        // The list closes on the choice; the box shows it once the posted
        // change has been drawn, with the pointer away from it.
        X11Input::movePointerTo (d, window, 1200, 60);
        X11Input::waitForReaction (d, window, [&] { return pixelsOf (d, window, 560, 360, 200, 10) == closedRow; }, 10s);
        waitForStill (d, window, 548, 333, 200, 22, 10s);

        const auto before = X11Windows::viewableWindows (d);
        X11Input::clickAt (d, window, 640, 394);
        connected = keyboard.keyboard.waitFor (Heard::edit, 1, 15s);
        picture (d, "editor-after-connect-" + juce::String (attempt));

        // Nothing was chosen: "Connection failed." is closed with its button and the dialog used again.
        if (const auto failed = connected ? 0 : newWindow (d, before, 10s))
        {
            XWindowAttributes box {};
            XGetWindowAttributes (d, failed, &box);
            X11Input::clickAt (d, failed, box.width / 2, box.height - 37);
        }
    }

    picture (d, "editor-connected");
    EXPECT_EQ (keyboard.keyboard.countOf (Heard::edit), 1);
    EXPECT_TRUE (notListed.keyboard.log().empty());
    EXPECT_NE (X11Windows::waitForViewable (d, "Info", 60s), 0u) << "no \"Device is connected.\" box";
}

// Open..., the update file double-clicked in the open panel, then Update: the
// update runs only when exactly one keyboard was found attached.
TEST_F (Programs, KeyflashFindsTheOneKeyboardAndUpdatesIt)
{
    QZ61_REQUIRE_DEVICE_NODE ("/dev/uhid");
    SimulatedUpdateKeyboard protocol;
    UhidUpdateKeyboard attached (protocol);
    ASSERT_FALSE (attached.waitForDeviceNode (20000).empty());

    const auto image = patternImage (4096, 9);
    writeFileBytes (home.file ("update.dat").getFullPathName().toStdString(),
                    UpdateFileBuilder().pack ({ "A1", a1Settings (0x100000, 0, 64), image }).build());
    auto* d = display.get();

    ChildProgram keyflash (KEYFLASH_PATH);
    const auto window = windowOf (keyflash, "Varnholt QZ61 Firmware Update V2.0.0");
    ASSERT_NE (window, 0u) << "Keyflash's window did not appear";

    const auto panel = clickUntilAWindowShows (d, window, 496, 29, 120s);
    ASSERT_NE (panel, 0u) << "the open panel did not open";

    // The file, the only one listed, opened with a double click.
    ASSERT_TRUE (waitForDetail (d, panel, 50, 98, 100, 18, 60s)) << "the panel lists no file";
    picture (d, "keyflash-open-panel");
    X11Input::clickAt (d, panel, 90, 107);
    X11Input::clickAt (d, panel, 90, 107);

    // Update is enabled once the search found exactly one keyboard: pressed
    // until the update starts.
    const auto before = X11Windows::viewableWindows (d);
    const auto deadline = Clock::now() + 120s;

    while (protocol.packets().empty() && Clock::now() < deadline)
    {
        X11Input::clickAt (d, window, 496, 221);
        X11Input::waitForReaction (d, window, [&] { return ! protocol.packets().empty(); }, 2s);
    }

    picture (d, "keyflash-updating");
    ASSERT_FALSE (protocol.packets().empty()) << "Update was never offered";
    X11Input::waitForReaction (d, window, [&] { return ! protocol.finishStatuses().empty(); }, 120s);

    const auto alert = newWindow (d, before, 60s);
    picture (d, "keyflash-updated");
    EXPECT_EQ (protocol.finishStatuses(), std::vector<int> { 0 });
    const auto memory = protocol.memory();
    EXPECT_TRUE (std::equal (image.begin(), image.end(), memory.begin()));
    EXPECT_NE (alert, 0u) << "no end alert";
}
