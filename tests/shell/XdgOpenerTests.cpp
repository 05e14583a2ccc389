/*
 * Checks that XdgOpener starts the opener program directly, with the document's path as exactly
 * one argument and no shell reading it. One helper writes a shell script into a scratch folder
 * that records each argument it gets, one per line, in arguments.txt beside itself. The other
 * helper waits for that file and reads the lines back, since it can appear after open has
 * returned. The tests cover a path full of shell syntax, a program that cannot be found by name or
 * by path, and a program found through PATH.
 */
#include "ShellTesting.h"

#include "shell/XdgOpener.h"
#include "support/MessageLoop.h"

#include <sys/stat.h>

namespace
{
    // A stand-in opener that writes its arguments, one a line, next to itself.
    juce::File fakeOpener (const ScratchFolder& folder)
    {
        const auto script = folder.file ("fake-open");
        // The redirect sits after the loop, so arguments.txt is rewritten on each run and holds
        // only the last call's arguments.
        script.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/arguments.txt\"\n", false, false, "\n");
        ::chmod (script.getFullPathName().toRawUTF8(), 0700);
        return script;
    }

    juce::StringArray waitForArguments (const ScratchFolder& folder)
    {
        const auto file = folder.file ("arguments.txt");
        // Waiting for a non-empty file, not just an existing one, matters because the redirect
        // creates the file before the loop writes anything.
        pumpMessagesUntil ([&] { return file.existsAsFile() && file.getSize() > 0; }, 10000);
        juce::StringArray lines;
        lines.addLines (file.loadFileAsString());
        // Drops any empty entries, such as one that a trailing newline may leave.
        lines.removeEmptyStrings();
        return lines;
    }
}

TEST (XdgOpener, HandsThePathOverAsOneArgumentWithoutAShell)
{
    ScratchFolder tools ("qz61-opener");
    ScratchFolder data ("qz61-opener-data");
    // The directory name mixes a space, a semicolon, $() and backtick substitutions and both quote
    // kinds; if any shell parsed the path, a touch would create one of the pwned files.
    const auto hostile = data.folder().getChildFile ("a b;touch pwned; $(touch pwned2) `touch pwned3` 'x\"");
    ASSERT_TRUE (hostile.createDirectory());
    const auto document = hostile.getChildFile ("Manual.pdf");
    document.replaceWithText ("pdf");

    XdgOpener opener (fakeOpener (tools).getFullPathName());
    ASSERT_TRUE (opener.open (document));

    const auto arguments = waitForArguments (tools);
    EXPECT_EQ (arguments, juce::StringArray (document.getFullPathName()));
    // The three places where a stray touch could land: beside the script, in the working
    // directory, and inside the odd directory itself.
    for (const auto* name : { "pwned", "pwned2", "pwned3" })
    {
        EXPECT_FALSE (tools.file (name).exists()) << name;
        EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile (name).exists()) << name;
        EXPECT_FALSE (hostile.getChildFile (name).exists()) << name;
    }
}

TEST (XdgOpener, AMissingProgramIsAFailure)
{
    // A bare name not on PATH and an absolute path that does not exist must both make open return
    // false.
    XdgOpener opener ("qz61-no-such-opener");
    EXPECT_FALSE (opener.open (juce::File ("/tmp/x.pdf")));

    XdgOpener byPath ("/nonexistent/qz61-opener");
    EXPECT_FALSE (byPath.open (juce::File ("/tmp/x.pdf")));
}

TEST (XdgOpener, FindsTheProgramOnThePath)
{
    ScratchFolder tools ("qz61-opener-path");
    fakeOpener (tools);
    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    ::setenv ("PATH", (tools.path() + ":" + path).toRawUTF8(), 1);

    XdgOpener opener ("fake-open");
    // The space in the name must not split it into two arguments.
    const bool opened = opener.open (juce::File ("/tmp/qz61 manual.pdf"));
    ::setenv ("PATH", path.toRawUTF8(), 1);

    // PATH is put back before the first assertion, because a failing ASSERT returns from the test
    // and would otherwise leave the changed PATH for later tests.
    ASSERT_TRUE (opened);
    EXPECT_EQ (waitForArguments (tools), juce::StringArray ("/tmp/qz61 manual.pdf"));
}
