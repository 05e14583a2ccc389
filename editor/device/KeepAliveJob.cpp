#include "KeepAliveJob.h"

#include <algorithm>

KeepAliveJob::KeepAliveJob (BusyClaim& claim, const LinkTimings& linkTimings, Hooks jobHooks)
    : busy (claim), timings (linkTimings), hooks (std::move (jobHooks))
{
}

KeepAliveJob::~KeepAliveJob()
{
    stop();
}

void KeepAliveJob::start()
{
    stop();
    exitRequested.store (false);
    thread = std::thread ([this] { run(); });
}

void KeepAliveJob::stop()
{
    exitRequested.store (true);
    busy.wakeAll();

    if (thread.joinable())
        thread.join();
}

bool KeepAliveJob::shouldEnd() const
{
    return exitRequested.load() || ! hooks.linkUp();
}

void KeepAliveJob::run()
{
    auto lastKeepAlive = Clock::now();
    auto heldAtLastKeepAlive = busy.usage().heldTotal;
    const auto stopWaiting = [this] { return shouldEnd(); };

    while (! shouldEnd())
    {
        const auto now = Clock::now();
        const auto watchdogAt = hooks.lastOutput() + timings.watchdog;

        if (now >= watchdogAt)
        {
            hooks.watchdogExpired();
            return;
        }

        const auto usage = busy.usage();

        if (usage.held)
        {
            busy.waitUntil (watchdogAt, [this] { return shouldEnd() || ! busy.isHeld(); });
            continue;
        }

        const auto due = std::max (lastKeepAlive + timings.keepAlivePeriod + (usage.heldTotal - heldAtLastKeepAlive),
                                   usage.lastRelease + timings.keepAliveAfterBusy);

        if (now < due)
        {
            busy.waitUntil (std::min (due, watchdogAt), stopWaiting);
            continue;
        }

        if (busy.tryClaim (BusyClaim::Use::message))
        {
            hooks.sendKeepAlive();
            busy.release();
        }

        lastKeepAlive = Clock::now();
        heldAtLastKeepAlive = busy.usage().heldTotal;
    }
}
