// Starts the real Keyflash on the X display and checks its window from the
// outside, as a window manager sees it; its size, its size hints and its icon
// are checked with the editor's (tests/programs).
#include <gtest/gtest.h>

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
