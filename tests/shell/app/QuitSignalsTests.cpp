// The quit signals in a program of their own, as the editor's start-up
// installs them over the framework's.
#include <gtest/gtest.h>

#include "shell/app/QuitSignals.h"
#include "support/ChildProgram.h"
#include "support/PollUntil.h"
#include "support/ScratchFolder.h"

#include <chrono>
#include <csignal>

using namespace std::chrono_literals;

namespace
{
    constexpr auto ceiling = std::chrono::seconds (30);

    struct Probe
    {
        explicit Probe (const char* mode)
            : said (folder.file ("said.txt")),
              program (QZ61_QUIT_SIGNALS_PROBE_PATH, { mode }, {}, said.getFullPathName().toStdString()) {}

        bool hasSaid (const juce::String& line) const
        {
            return juce::StringArray::fromLines (said.loadFileAsString()).contains (line);
        }

        bool waitUntilSaid (const juce::String& line) const
        {
            return pollUntil ([&] { return hasSaid (line); }, ceiling);
        }

        ScratchFolder folder { "qz61-quit-probe" };
        juce::File said;
        ChildProgram program;
    };
}

// The signal reaches the loop, which quits in its own time; then the process
// ends by that signal, so that whoever started it knows.
TEST (QuitSignals, EachAsksTheLoopToQuitAndTheProcessEndsByIt)
{
    for (const int signal : QuitSignals::handled)
    {
        const juce::String name = QuitSignals::nameOf (signal);
        SCOPED_TRACE (name);
        Probe probe ("quit");
        ASSERT_TRUE (probe.waitUntilSaid ("ready")) << probe.said.loadFileAsString();

        probe.program.signal (signal);
        EXPECT_EQ (probe.program.waitForExit (ceiling), 128 + signal);
        EXPECT_TRUE (probe.hasSaid ("asked " + name)) << probe.said.loadFileAsString();
        EXPECT_TRUE (probe.hasSaid ("ended in good order")) << probe.said.loadFileAsString();
    }
}

// A second signal while the first is being handled (a save that hangs)
// ends the process at once.
TEST (QuitSignals, ASecondSignalWhileTheFirstIsHandledEndsTheProcessAtOnce)
{
    Probe probe ("hold");
    ASSERT_TRUE (probe.waitUntilSaid ("ready")) << probe.said.loadFileAsString();

    probe.program.signal (SIGTERM);
    ASSERT_TRUE (probe.waitUntilSaid ("asked SIGTERM")) << probe.said.loadFileAsString();
    EXPECT_EQ (probe.program.waitForExit (0ms), -1);

    probe.program.signal (SIGINT);
    EXPECT_EQ (probe.program.waitForExit (ceiling), 128 + SIGINT);
    EXPECT_FALSE (probe.hasSaid ("ended in good order"));
}
