#pragma once

// The real editor driven with the keyboard, as a user starts and answers it:
// the program is a child process, driven through the X server's own pointer
// and keyboard, under a window manager where one is installed. While the
// program works, nothing from the test wakes it: each wait only looks.
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include "support/ChildProgram.h"
#include "support/PollUntil.h"
#include "support/ScratchFolder.h"
#include "support/WindowManager.h"
#include "support/X11Input.h"
#include "support/X11Windows.h"

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

class ProgramByKeyboard : public testing::Test
{
protected:
    // Long enough for a sanitizer build on a busy machine; a reaction that
    // never comes fails here.
    static constexpr std::chrono::seconds reactionCeiling { 20 };

    // What the window shows in an area, as the server holds it; empty while it shows nothing.
    static std::vector<char> pixelsOf (Display* d, Window w, int x, int y, int width, int height)
    {
        std::vector<char> bytes;

        if (auto* image = XGetImage (d, w, x, y, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap))
        {
            bytes.assign (image->data, image->data + image->bytes_per_line * image->height);
            XDestroyImage (image);
        }

        return bytes;
    }

    static bool allChannels (const std::vector<char>& pixel, const std::function<bool (unsigned char)>& test)
    {
        return pixel.size() >= 3 && std::all_of (pixel.begin(), pixel.begin() + 3, [&] (char c) { return test ((unsigned char) c); });
    }

    // Painted once a point shows neither the unpainted black nor a window's white background.
    static bool painted (Display* d, Window w, int x, int y)
    {
        const auto pixel = pixelsOf (d, w, x, y, 1, 1);
        return ! pixel.empty() && ! allChannels (pixel, [] (unsigned char c) { return c == 0; })
                               && ! allChannels (pixel, [] (unsigned char c) { return c == 0xff; });
    }

    // XDG_DATA_HOME for the life of the object, then as it was.
    class DataHome
    {
    public:
        explicit DataHome (const juce::File& folder)
            : saved (juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {}))
        {
            ::setenv ("XDG_DATA_HOME", folder.getFullPathName().toRawUTF8(), 1);
        }

        ~DataHome()     { ::setenv ("XDG_DATA_HOME", saved.toRawUTF8(), 1); }

        DataHome (const DataHome&) = delete;
        DataHome& operator= (const DataHome&) = delete;

    private:
        juce::String saved;
    };

    X11Windows::Connection display { X11Windows::connect() };
    Display* d = display.get();
    std::unique_ptr<WindowManager> windowManager;

    void SetUp() override
    {
        if (d == nullptr)
            GTEST_SKIP() << "no X display";

        XSetErrorHandler (X11Windows::ignoreErrors);
        ASSERT_TRUE (X11Input::available (d)) << "the X server has no test extension";

        windowManager = std::make_unique<WindowManager> (d);
        ASSERT_EQ (windowManager->isRunning(), WindowManager::installed()) << "the window manager did not start";
    }

    // The editor, started on a data folder of its own, with its window painted.
    struct Started
    {
        explicit Started (const char* name)
            : folder (name), dataHome (folder.folder()),
              editor (QZ61_EDITOR_PATH, folder.file ("editor-errors.txt").getFullPathName().toStdString()) {}

        ScratchFolder folder;
        DataHome dataHome;
        ChildProgram editor;
        Window window = 0;

        juce::File workingCopy() const   { return folder.file ("qz61/Temp_Config"); }
        juce::File unsavedMarker() const { return folder.file ("qz61/Temp_Config.unsaved"); }
    };

    void start (Started& started)
    {
        ASSERT_TRUE (started.editor.started());
        started.window = X11Windows::waitForViewable (d, "Varnholt QZ61 Editor", X11Windows::programStartCeiling,
                                                  started.editor.processId());
        ASSERT_NE (started.window, 0u) << "the editor's window did not appear; exit status (-1: still running) "
                                       << started.editor.waitForExit (std::chrono::milliseconds (0)) << "; its errors: "
                                       << started.folder.file ("editor-errors.txt").loadFileAsString();
        ASSERT_TRUE (pollUntil ([&] { return painted (d, started.window, 640, 340); }, reactionCeiling));
    }

    // The upper half of a message box in the window, over the pages.
    std::vector<char> messageBoxArea (Window window)
    {
        return pixelsOf (d, window, 420, 240, 440, 90);
    }

    // The pointer at rest on the editor, away from every box, before a key.
    void restThePointer (Window window)
    {
        X11Input::movePointerTo (d, window, 60, 200);
    }

    // An edit: Global Settings' Transposition from 0 to 1, through its list.
    void editTransposition (Window window)
    {
        const auto transposition = [&] { return pixelsOf (d, window, 352, 90, 170, 20); };
        const auto listArea = [&] { return pixelsOf (d, window, 350, 115, 190, 200); };
        const auto shownTransposition = transposition();
        const auto closedList = listArea();
        X11Input::clickAt (d, window, 450, 100);
        ASSERT_TRUE (pollUntil ([&] { return listArea() != closedList; }, reactionCeiling)) << "the list did not open";
        X11Input::clickAt (d, window, 450, 145);
        ASSERT_TRUE (pollUntil ([&] { return transposition() != shownTransposition; }, reactionCeiling)) << "the choice did not show";
    }

    // File > Exit: the menu's last item, chosen with the keys.
    void chooseExit (Window window)
    {
        X11Input::clickAt (d, window, 155, 29);
        ASSERT_TRUE (pollUntil ([&] { return X11Windows::findViewable (d, "menu") != 0; }, reactionCeiling)) << "the File menu did not open";
        X11Input::pressKey (d, XK_Up);
        X11Input::pressKey (d, XK_Return);
    }

    // The desktop's close, as a window manager sends it for Alt+F4 or its close button.
    static void closeFromTheDesktop (Display* d, Window window)
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom (d, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long> (XInternAtom (d, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent (d, window, False, NoEventMask, &event);
        XFlush (d);
    }

    // A box shown and holding the keyboard, so that the next key is its own.
    bool boxTakesTheKeys (const char* title)
    {
        return pollUntil ([&]
        {
            const auto box = X11Windows::findViewable (d, title);
            return box != 0 && X11Windows::holdsFocus (d, box);
        }, reactionCeiling);
    }
};
