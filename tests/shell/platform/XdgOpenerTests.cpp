/*
 * Tests XdgOpener, which starts an external program with a file path as its one argument. open
 * returns false at once when the program cannot be found or started. A started program that exits
 * with an error is reported later through the given callback, while one that exits cleanly is
 * reaped and not reported. Scripts written into scratch folders play the opener and record their
 * arguments or their pid in files, which the tests poll while pumping messages. The last fixture
 * runs the same opener through the main component's Help menu.
 */
#include "ShellTesting.h"

#include "shell/overlay/MyWindow.h"
#include "shell/platform/XdgOpener.h"
#include "support/MessageLoop.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <memory>
#include <sys/stat.h>

namespace
{
    juce::File script (const ScratchFolder& folder, const juce::String& name, const juce::String& text)
    {
        const auto file = folder.file (name);
        // Written with "\n" line endings so the #! line works, and made executable by its owner
        // with 0700.
        file.replaceWithText (text, false, false, "\n");
        ::chmod (file.getFullPathName().toRawUTF8(), 0700);
        return file;
    }

    // A stand-in opener that writes its arguments, one a line, next to itself.
    juce::File fakeOpener (const ScratchFolder& folder)
    {
        // The script writes arguments.txt in its own folder, found from dirname of $0, one
        // argument per line, so a path with spaces comes back as a single line.
        return script (folder, "fake-open",
                       "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/arguments.txt\"\n");
    }

    juce::StringArray waitForArguments (const ScratchFolder& folder)
    {
        const auto file = folder.file ("arguments.txt");
        // Waits up to 10 s for a non-empty file; it is read even after a timeout, so a missing
        // file shows up as an empty list that fails the comparison.
        pumpMessagesUntil ([&] { return file.existsAsFile() && file.getSize() > 0; }, 10000);
        juce::StringArray lines;
        lines.addLines (file.loadFileAsString());
        lines.removeEmptyStrings();
        return lines;
    }

    // Set on the message thread when the opener reports a later failure.
    struct LaterFailure
    {
        // Each report lambda holds its own share of the counter, so a report that comes after this
        // object is gone still has a counter to increment.
        std::shared_ptr<std::atomic<int>> count = std::make_shared<std::atomic<int>> (0);

        std::function<void()> report() const
        {
            return [c = count] { ++*c; };
        }
    };

    // True once the process is gone, reaped as well as ended.
    bool reaped (pid_t pid)
    {
        // Signal 0 only tests whether the process exists; an ended but unreaped process still
        // exists, so ESRCH means it was reaped too.
        return ::kill (pid, 0) != 0 && errno == ESRCH;
    }
}

TEST (XdgOpener, HandsThePathOverAsOneArgumentWithoutAShell)
{
    ScratchFolder tools ("qz61-opener");
    ScratchFolder data ("qz61-opener-data");
    // The folder name holds spaces, a semicolon, $( ), backticks and quotes; if it were passed
    // through a shell, those would create the files checked below.
    const auto hostile = data.folder().getChildFile ("a b;touch pwned; $(touch pwned2) `touch pwned3` 'x\"");
    ASSERT_TRUE (hostile.createDirectory());
    const auto document = hostile.getChildFile ("Manual.pdf");
    document.replaceWithText ("pdf");

    XdgOpener opener (fakeOpener (tools).getFullPathName());
    ASSERT_TRUE (opener.open (document, {}));

    const auto arguments = waitForArguments (tools);
    // Exactly one argument, equal to the full path.
    EXPECT_EQ (arguments, juce::StringArray (document.getFullPathName()));
    for (const auto* name : { "pwned", "pwned2", "pwned3" })
    {
        EXPECT_FALSE (tools.file (name).exists()) << name;
        // Checks the three folders where such a command could have run.
        EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile (name).exists()) << name;
        EXPECT_FALSE (hostile.getChildFile (name).exists()) << name;
    }
}

TEST (XdgOpener, AMissingProgramIsAFailure)
{
    // A bare name is looked up on PATH and a path with slashes is used as given; both fail here
    // because neither exists.
    XdgOpener opener ("qz61-no-such-opener");
    EXPECT_FALSE (opener.open (juce::File ("/tmp/x.pdf"), {}));

    XdgOpener byPath ("/nonexistent/qz61-opener");
    EXPECT_FALSE (byPath.open (juce::File ("/tmp/x.pdf"), {}));
}

// Files that look runnable but that the system refuses to start: the failed
// start is reported back from the child.
TEST (XdgOpener, AProgramThatCannotStartIsAFailureAtOnce)
{
    ScratchFolder tools ("qz61-opener-bad");
    const char* const texts[] = {
        "#!/nonexistent/qz61-shell\nexit 0\n",   // its interpreter is missing
        "this is no program\n",                  // neither a script nor a binary
    };

    for (int i = 0; i < 2; ++i)
    {
        LaterFailure failure;
        XdgOpener opener (script (tools, "bad-" + juce::String (i), texts[i]).getFullPathName());
        // The failed start comes back from the child before open returns, so open gives false and
        // the later-failure callback must stay silent.
        EXPECT_FALSE (opener.open (juce::File ("/tmp/x.pdf"), failure.report())) << texts[i];
        pumpMessages (30);
        EXPECT_EQ (failure.count->load(), 0) << "reported twice: " << texts[i];
    }
}

TEST (XdgOpener, AnOpenerThatEndsWithAnErrorIsReportedLater)
{
    ScratchFolder tools ("qz61-opener-status");
    LaterFailure failure;
    // exit 3: open still succeeds because the program did start, and the callback fires once
    // afterwards.
    XdgOpener opener (script (tools, "failing-open", "#!/bin/sh\nexit 3\n").getFullPathName());

    ASSERT_TRUE (opener.open (juce::File ("/tmp/x.pdf"), failure.report()));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return failure.count->load() == 1; }, 10000));
}

TEST (XdgOpener, AnOpenerThatEndsWellIsReapedAndNotReported)
{
    ScratchFolder tools ("qz61-opener-ok");
    LaterFailure failure;
    // The script writes its own pid ($$) so the test can later check that the process was reaped.
    XdgOpener opener (script (tools, "good-open", "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/pid.txt\"\n").getFullPathName());

    ASSERT_TRUE (opener.open (juce::File ("/tmp/x.pdf"), failure.report()));

    const auto pidFile = tools.file ("pid.txt");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return pidFile.loadFileAsString().trim().getIntValue() > 0; }, 10000));
    const auto pid = static_cast<pid_t> (pidFile.loadFileAsString().trim().getIntValue());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return reaped (pid); }, 10000)) << "left unreaped: " << pid;

    pumpMessages (30);
    EXPECT_EQ (failure.count->load(), 0);
}

TEST (XdgOpener, FindsTheProgramOnThePath)
{
    ScratchFolder tools ("qz61-opener-path");
    fakeOpener (tools);
    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    ::setenv ("PATH", (tools.path() + ":" + path).toRawUTF8(), 1);

    XdgOpener opener ("fake-open");
    const bool opened = opener.open (juce::File ("/tmp/qz61 manual.pdf"), {});
    ::setenv ("PATH", path.toRawUTF8(), 1);

    // PATH is restored right after open and before any assertion, so a failure here cannot leave
    // it changed for later tests.
    ASSERT_TRUE (opened);
    EXPECT_EQ (waitForArguments (tools), juce::StringArray ("/tmp/qz61 manual.pdf"));
}

// View help with the real opener: a program that is missing or that fails
// tells the user where the manual is.
namespace
{
    // Builds the main component on the real opener, with a home folder of its own.
    class ViewHelpWithXdgOpener : public ShellFixture
    {
    protected:
        // The data folder lies outside this home: the message shows its full path.
        ScratchFolder home { "qz61-home" };
        HomeFolder homeFolder { home.folder() };

        void startWithOpener (const juce::String& program)
        {
            // The fixture's own opener is cleared, the platform gets an XdgOpener for the given
            // program, and a fresh MainComponent is built on that platform.
            auto p = platform();
            opener = nullptr;
            p.opener = std::make_unique<XdgOpener> (program);
            main = std::make_unique<MainComponent> (std::move (p));
        }

        bool showsWhereTheManualIs() const
        {
            auto* overlay = ShellTesting::boxOverlayOf (*main);
            // Matches only an "Info" box whose message is exactly the fixed sentence followed by
            // the manual's full path.
            return overlay != nullptr && overlay->getContent() != nullptr
                && overlay->getContent()->getTitle() == "Info"
                && overlay->getContent()->getMessage()
                       == "The manual could not be opened. It is at:\n" + DataFolder::manual().getFullPathName();
        }
    };
}

TEST_F (ViewHelpWithXdgOpener, AMissingOpenerShowsTheMessageAtOnce)
{
    startWithOpener ("qz61-no-such-opener");
    // The opener is missing, so open fails at once and the message is there without any pumping.
    ShellTesting::chooseFromMenu (*main, *dialogs, "Help", 0);   // "View help"
    EXPECT_TRUE (showsWhereTheManualIs());
}

TEST_F (ViewHelpWithXdgOpener, AFailingOpenerShowsTheMessageWhenItEnds)
{
    ScratchFolder tools ("qz61-opener-help");
    startWithOpener (script (tools, "failing-open", "#!/bin/sh\nexit 4\n").getFullPathName());

    ShellTesting::chooseFromMenu (*main, *dialogs, "Help", 0);   // "View help"
    // The script exits with 4, so the message appears only after it ends and the failure has been
    // reported, hence the polling.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return showsWhereTheManualIs(); }, 10000));
}
