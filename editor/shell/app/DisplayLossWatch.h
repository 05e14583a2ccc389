#pragma once

#include <csignal>
#include <functional>

// The end of the X server (a session ending, the server killed) or of the
// connection to it. Xlib then calls its I/O error handler and ends the
// process as that returns, and the framework's handler only asks the loop to
// stop first. Here `lost` runs instead, on the thread where the connection
// broke, while the program is whole; and Xlib is told not to end the
// process, so that the program can end in good order: every later Xlib call
// on the broken connection returns at once. Where Xlib cannot be told (one
// older than 1.7), the process ends right after `lost`. A write to a server
// that is gone would end the process by SIGPIPE before Xlib saw the loss: the
// signal is caught and does nothing, so the write fails and Xlib tells.
// Caught, not ignored: a program started from here gets it as it should.
// One at a time; made on the message thread once the framework's display is open.
class DisplayLossWatch
{
public:
    explicit DisplayLossWatch (std::function<void()> lost);
    // The framework's handler and SIGPIPE's action again.
    ~DisplayLossWatch();

    // Whether the handlers are in place: false without Xlib or a display.
    bool isWatching() const noexcept   { return watching; }

private:
    bool watching = false;
    struct sigaction brokenPipeBefore {};

    DisplayLossWatch (const DisplayLossWatch&) = delete;
    DisplayLossWatch& operator= (const DisplayLossWatch&) = delete;
};
