#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "BusyClaim.h"
#include "LinkTimings.h"

// Sends a keep-alive after every keepAlivePeriod of idle time (time while the
// link is busy does not count, and at least keepAliveAfterBusy passes after a
// busy period), and declares the keyboard gone when nothing has gone out for
// the watchdog time. It sleeps until the next due time; it never polls.
class KeepAliveJob
{
public:
    using Clock = BusyClaim::Clock;

    struct Hooks
    {
        std::function<bool()> linkUp;                   // connected and not shutting down
        std::function<void()> sendKeepAlive;
        std::function<Clock::time_point()> lastOutput;  // when a message last went out
        std::function<void()> watchdogExpired;
    };

    KeepAliveJob (BusyClaim& busy, const LinkTimings& timings, Hooks hooks);
    ~KeepAliveJob();

    void start();     // (re)starts the job
    void stop();

private:
    void run();
    bool shouldEnd() const;

    BusyClaim& busy;
    const LinkTimings& timings;
    const Hooks hooks;
    std::atomic<bool> exitRequested { false };
    std::thread thread;
};
