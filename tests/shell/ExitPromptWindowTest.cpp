// The real editor's exit prompt, answered with the keyboard: the program is
// started as a child and driven from the outside, through the X server's own
// pointer and keyboard.
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include "support/ChildProgram.h"
#include "support/PollUntil.h"
#include "support/ScratchFolder.h"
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

namespace
{
    using namespace std::chrono_literals;

    // What the window shows in an area, as the server holds it; empty while it shows nothing.
    std::vector<char> pixelsOf (Display* d, Window w, int x, int y, int width, int height)
    {
        std::vector<char> bytes;

        if (auto* image = XGetImage (d, w, x, y, (unsigned) width, (unsigned) height, AllPlanes, ZPixmap))
        {
            bytes.assign (image->data, image->data + image->bytes_per_line * image->height);
            XDestroyImage (image);
        }

        return bytes;
    }

    bool allChannels (const std::vector<char>& pixel, const std::function<bool (unsigned char)>& test)
    {
        return pixel.size() >= 3 && std::all_of (pixel.begin(), pixel.begin() + 3, [&] (char c) { return test ((unsigned char) c); });
    }

    // Painted once a point shows neither the unpainted black nor a window's white background.
    bool painted (Display* d, Window w, int x, int y)
    {
        const auto pixel = pixelsOf (d, w, x, y, 1, 1);
        return ! pixel.empty() && ! allChannels (pixel, [] (unsigned char c) { return c == 0; })
                               && ! allChannels (pixel, [] (unsigned char c) { return c == 0xff; });
    }

    // The framework's start-up logo has faded from the window's corner: a
    // white key of the on-screen keyboard shows there again.
    bool logoGone (Display* d, Window w)
    {
        return allChannels (pixelsOf (d, w, 1260, 660, 1, 1), [] (unsigned char c) { return c >= 200; });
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
}

class ExitPrompt : public testing::Test
{
protected:
    X11Windows::Connection display { X11Windows::connect() };
    Display* d = display.get();

    void SetUp() override
    {
        if (d == nullptr)
            GTEST_SKIP() << "no X display";

        XSetErrorHandler (X11Windows::ignoreErrors);
        ASSERT_TRUE (X11Input::available (d)) << "the X server has no test extension";
    }

    // Starts the editor, edits a value, opens File > Exit and answers the
    // prompt with Escape, the pointer at rest away from the prompt.
    void exitWithEscape()
    {
        ScratchFolder folder ("qz61-exit-prompt");
        const DataHome dataHome (folder.folder());
        const auto workingCopy = folder.file ("qz61/Temp_Config");

        ChildProgram editor (QZ61_EDITOR_PATH);
        ASSERT_TRUE (editor.started());

        const Window window = X11Windows::waitForViewable (d, "Varnholt QZ61 Editor", 20s);
        ASSERT_NE (window, 0u) << "the editor's window did not appear";
        ASSERT_TRUE (pollUntil ([&] { return painted (d, window, 640, 340); }, 20s));

        // The prompt is answered while the window is at rest, as a user
        // answers it: not while the logo's fading repaints the window.
        ASSERT_TRUE (pollUntil ([&] { return logoGone (d, window); }, 20s));

        const auto reaction = [&] (const std::function<bool()>& reacted)
        {
            return X11Input::waitForReaction (d, window, reacted, 20s);
        };

        // An edit: Global Settings' Transposition from 0 to 1, through its list.
        const auto transposition = [&] { return pixelsOf (d, window, 352, 90, 170, 20); };
        const auto listArea = [&] { return pixelsOf (d, window, 350, 115, 190, 200); };
        const auto shownTransposition = transposition();
        const auto closedList = listArea();
        X11Input::clickAt (d, window, 450, 100);
        ASSERT_TRUE (reaction ([&] { return listArea() != closedList; })) << "the list did not open";
        X11Input::clickAt (d, window, 450, 145);
        ASSERT_TRUE (reaction ([&] { return transposition() != shownTransposition; })) << "the choice did not show";

        // File > Exit: the menu's last item, chosen with the keys.
        X11Input::clickAt (d, window, 155, 29);
        ASSERT_TRUE (reaction ([&] { return X11Windows::findViewable (d, "menu") != 0; })) << "the File menu did not open";
        X11Input::pressKey (d, XK_Up);
        X11Input::pressKey (d, XK_Return);

        ASSERT_TRUE (reaction ([&] { return X11Windows::findViewable (d, "Info") != 0; })) << "the exit prompt did not show";
        EXPECT_FALSE (workingCopy.exists());

        // The pointer rests on the editor, away from the prompt, so that no
        // pointer event follows the prompt's closing; then Escape.
        X11Input::movePointerTo (d, window, 60, 200);
        X11Input::pressKey (d, XK_Escape);
        ASSERT_TRUE (reaction ([&] { return X11Windows::findViewable (d, "Info") == 0; })) << "the prompt did not close";

        // From here on the program is left alone.
        ASSERT_EQ (editor.waitForExit (30s), 0) << "-1: still running after Escape on the exit prompt";

        // As Cancel: nothing saved through a chooser, the edit kept in the working copy.
        EXPECT_TRUE (workingCopy.existsAsFile());
    }
};

// Three rounds: a program that missed the quit still ended now and then, when
// an event of its own happened to wake its message loop.
TEST_F (ExitPrompt, EscapeAnswersCancelAndTheProgramEndsAtOnce)
{
    for (int round = 1; round <= 3; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        ASSERT_NO_FATAL_FAILURE (exitWithEscape());
    }
}
