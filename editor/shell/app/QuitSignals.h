#pragma once

#include <juce_events/juce_events.h>

#include <csignal>
#include <functional>
#include <iterator>

// SIGTERM (a shutdown, a logout), SIGHUP (a closed terminal) and SIGINT
// (Ctrl+C) as a request to quit, handed to the message loop: the handler
// only writes the signal's number into a pipe that the loop watches, and the
// loop calls `quit` with it, where the program can keep its work and end in
// good order. The framework's own SIGINT handler, which ends the loop at its
// next wake-up and nothing else, is replaced. A second signal while the
// first is being handled ends the process at once, by that signal. One at a
// time; made and ended on the message thread, after the framework's start.
class QuitSignals
{
public:
    static constexpr int handled[] = { SIGTERM, SIGHUP, SIGINT };

    explicit QuitSignals (std::function<void (int signal)> quit);
    // The handlers as they were before.
    ~QuitSignals();

    // The first signal that asked to quit; 0 while none has. Any thread.
    static int received() noexcept;

    // Ends the process by the signal that asked it to quit, when one did, as
    // that signal ends a process that does not handle it: whoever started the
    // editor learns how it ended. Returns when none did. For the very end,
    // once the application has shut down.
    static void endByReceivedSignal();

    // "SIGTERM" and the like.
    static const char* nameOf (int signal) noexcept;

private:
    void takeReceived (int fd);

    const std::function<void (int)> quit;
    int readEnd = -1;
    struct sigaction previous[std::size (handled)] {};

    JUCE_DECLARE_NON_COPYABLE (QuitSignals)
};
