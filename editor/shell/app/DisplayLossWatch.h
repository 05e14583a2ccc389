#pragma once

#include <functional>

// The end of the X server (a session ending, the server killed) or of the
// connection to it. Xlib then calls its I/O error handler and ends the
// process as that returns, and the framework's handler only asks the loop to
// stop first. Here `lost` runs instead, on the thread where the connection
// broke, while the program is whole; and Xlib is told not to end the
// process, so that the program can end in good order: every later Xlib call
// on the broken connection returns at once. Where Xlib cannot be told (one
// older than 1.7), the process ends right after `lost`. One at a time;
// made on the message thread once the framework's display is open.
class DisplayLossWatch
{
public:
    explicit DisplayLossWatch (std::function<void()> lost);
    // The framework's handler again.
    ~DisplayLossWatch();

    // Whether the handlers are in place: false without Xlib or a display.
    bool isWatching() const noexcept   { return watching; }

private:
    bool watching = false;

    DisplayLossWatch (const DisplayLossWatch&) = delete;
    DisplayLossWatch& operator= (const DisplayLossWatch&) = delete;
};
