// Starts the real Keyflash on the X display and checks its window from the
// outside, as a window manager sees it.
#include <gtest/gtest.h>

#include "art/IconArt.h"
#include "core/ConfigFileSearch.h"
#include "support/ChildProgram.h"
#include "support/PollUntil.h"
#include "support/ProgramRun.h"
#include "support/ScopedVariable.h"
#include "support/ScratchFolder.h"
#include "support/X11Windows.h"

#include <chrono>
#include <memory>

namespace
{
// Without a display Keyflash answers at once; the ceiling is for a busy machine.
constexpr std::chrono::seconds answerCeiling { 60 };

ProgramRun runKeyflash (std::vector<std::string> arguments, const ProgramRun::Changes& changes = {})
{
    return ProgramRun::of (KEYFLASH_PATH, std::move (arguments), changes, answerCeiling);
}
} // namespace

TEST (KeyflashCommandLine, AnswersHelpAndVersionWithoutADisplay)
{
    const ProgramRun::Changes noDisplay { { "DISPLAY", std::nullopt }, { "WAYLAND_DISPLAY", std::nullopt } };

    const auto help = runKeyflash ({ "--help" }, noDisplay);
    EXPECT_EQ (help.status, 0) << help.errors;
    EXPECT_EQ (help.output.rfind ("Usage: keyflash [--help | --version]\n", 0), 0u) << help.output;
    EXPECT_EQ (help.errors, "");

    const auto version = runKeyflash ({ "--version" }, noDisplay);
    EXPECT_EQ (version.status, 0) << version.errors;
    EXPECT_EQ (version.output, "Keyflash 2.0.0\n");
    EXPECT_EQ (version.errors, "");

    const auto unknown = runKeyflash ({ "--frobnicate" }, noDisplay);
    EXPECT_EQ (unknown.status, 2);
    EXPECT_EQ (unknown.output, "");
    EXPECT_EQ (unknown.errors, "keyflash: unknown argument '--frobnicate'\nTry 'keyflash --help' for more information.\n");
}

// Over ssh without X forwarding, or a desktop without Xwayland: one line
// and status 1, never a crash.
TEST (KeyflashCommandLine, WithoutADisplaySaysSoInOneLineAndEndsWithStatus1)
{
    struct Case { const char* what; std::optional<std::string> display; const char* named; };

    const Case cases[] = {
        { "DISPLAY unset", std::nullopt, "DISPLAY is not set" },
        { "DISPLAY empty", std::string(), "DISPLAY is not set" },
        { "no server at DISPLAY", std::string (":4321"), "DISPLAY is \":4321\"" },
    };

    for (const auto& c : cases)
    {
        const auto run = runKeyflash ({}, { { "DISPLAY", c.display } });
        EXPECT_EQ (run.status, 1) << c.what;
        EXPECT_EQ (run.output, "") << c.what;
        EXPECT_EQ (run.errors, std::string ("keyflash: no X display could be opened (") + c.named
                                   + "); Keyflash needs an X display or Xwayland.\n") << c.what;
    }
}

// Fixed at 560 x 250: its size hints' minimum and maximum are that size, so a
// window manager offers neither a maximise button nor a resize border.
TEST (KeyflashWindow, TellsTheWindowManagerItIsNotResizable)
{
    const auto display = X11Windows::connect();
    if (display == nullptr)
        GTEST_SKIP() << "no X display";

    auto* d = display.get();
    XSetErrorHandler (X11Windows::ignoreErrors);

    ChildProgram keyflash (KEYFLASH_PATH);
    ASSERT_TRUE (keyflash.started());

    const Window window = X11Windows::waitForViewable (d, "Varnholt QZ61 Firmware Update V2.0.0", X11Windows::programStartCeiling);
    ASSERT_NE (window, 0u) << "Keyflash's window did not appear; exit status "
                           << keyflash.waitForExit (std::chrono::milliseconds (0)) << " (-1: still running)";

    XWindowAttributes attributes {};
    ASSERT_TRUE (XGetWindowAttributes (d, window, &attributes));
    EXPECT_EQ (attributes.width, 560);
    EXPECT_EQ (attributes.height, 250);

    // The framework writes hints without limits as the window is placed and
    // first painted; the limits hold once those are past.
    XSizeHints hints {};
    const auto fixedSize = [&]
    {
        long supplied = 0;
        return XGetWMNormalHints (d, window, &hints, &supplied) != 0
            && (hints.flags & PMinSize) != 0 && (hints.flags & PMaxSize) != 0;
    };

    ASSERT_TRUE (pollUntil (fixedSize, std::chrono::seconds (30)));
    EXPECT_EQ (hints.min_width, 560);
    EXPECT_EQ (hints.max_width, 560);
    EXPECT_EQ (hints.min_height, 250);
    EXPECT_EQ (hints.max_height, 250);
}

// The window carries the icon the desktop's icon theme gets, drawn by the
// same routine.
TEST (KeyflashWindow, CarriesItsIconForTheWindowManager)
{
    const auto display = X11Windows::connect();
    if (display == nullptr)
        GTEST_SKIP() << "no X display";

    auto* d = display.get();
    XSetErrorHandler (X11Windows::ignoreErrors);

    ChildProgram keyflash (KEYFLASH_PATH);
    ASSERT_TRUE (keyflash.started());

    const Window window = X11Windows::waitForViewable (d, "Varnholt QZ61 Firmware Update V2.0.0", X11Windows::programStartCeiling);
    ASSERT_NE (window, 0u);

    const Atom iconAtom = XInternAtom (d, "_NET_WM_ICON", False);
    std::vector<unsigned long> icon;

    const auto readIcon = [&]
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, remaining = 0;
        unsigned char* data = nullptr;

        if (XGetWindowProperty (d, window, iconAtom, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &items,
                                &remaining, &data) == Success && data != nullptr && format == 32)
        {
            const auto* values = reinterpret_cast<const unsigned long*> (data);
            icon.assign (values, values + items);
        }

        if (data != nullptr)
            XFree (data);

        return icon.size() > 2;
    };

    ASSERT_TRUE (pollUntil (readIcon, std::chrono::seconds (30))) << "no _NET_WM_ICON on the window";

    const auto width = static_cast<int> (icon[0]), height = static_cast<int> (icon[1]);
    ASSERT_EQ (width, height);
    ASSERT_GE (width, 48);
    ASSERT_EQ (icon.size(), static_cast<std::size_t> (width * height + 2));

    juce::Image expected (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        juce::Graphics g (expected);
        IconArt::keyflash (g, expected.getBounds().toFloat());
    }

    int different = 0;

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((icon[static_cast<std::size_t> (2 + y * width + x)] & 0xFFFFFFFFul) != expected.getPixelAt (x, y).getARGB())
                ++different;

    EXPECT_EQ (different, 0) << "pixels unlike the installed icon's picture";
}

// A Keyflash run from the build reads the user's Config.ini before the
// build's default beside it.
TEST (KeyflashWindow, TakesTheUsersSettingsBeforeTheBuildsDefault)
{
    const auto display = X11Windows::connect();
    if (display == nullptr)
        GTEST_SKIP() << "no X display";

    XSetErrorHandler (X11Windows::ignoreErrors);

    const juce::File program (KEYFLASH_PATH);
    ASSERT_TRUE (keyflash::ConfigFileSearch::isBuildFolder (program.getParentDirectory().getFullPathName().toStdString()))
        << "the build leaves no marker beside the program";
    ASSERT_TRUE (program.getSiblingFile ("Config.ini").existsAsFile());

    ScratchFolder config { "keyflash-user-config" };
    ASSERT_TRUE (config.file ("keyflash").createDirectory());
    ASSERT_TRUE (config.file ("keyflash/Config.ini").replaceWithText ("IDS_STRING_CAPTION = Keyflash of this user\n"));
    const ScopedVariable configHome ("XDG_CONFIG_HOME", config.path().toRawUTF8());

    ChildProgram keyflash (KEYFLASH_PATH);
    ASSERT_TRUE (keyflash.started());
    EXPECT_NE (X11Windows::waitForViewable (display.get(), "Keyflash of this user", X11Windows::programStartCeiling), 0u);
}
