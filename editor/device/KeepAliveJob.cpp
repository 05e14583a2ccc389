/*
 * Runs the keep-alive loop on its own thread, started after each connect and joined by stop or the
 * destructor. The loop reads the claim's usage to push the next keep-alive back by the time the
 * link was busy, then takes the claim as a message to send it. It ends the connection once the
 * ports' last output time is older than the watchdog.
 */
#include "KeepAliveJob.h"

#include <algorithm>

#include "LinkLog.h"
#include "SysExMessages.h"

KeepAliveJob::KeepAliveJob (BusyClaim& claim, Outbox& linkOutbox, LinkPorts& linkPorts, const LinkTimings& linkTimings)
    : busy (claim), outbox (linkOutbox), ports (linkPorts), timings (linkTimings)
{
}

KeepAliveJob::~KeepAliveJob()
{
    stop();
}

void KeepAliveJob::start()
{
    // Joins the thread from an earlier connect before anything else, so at most one loop runs.
    stop();

    if (ports.getPortKind() == LinkPorts::qz61PortKind)
        return;

    // The first goes out unclaimed, as the connection comes up.
    ports.noteOutputNow();
    outbox.send (SysExMessages::keepAlive (ports.getPortKind()));

    exitRequested.store (false);
    thread = std::thread ([this] { run(); });
}

void KeepAliveJob::stop()
{
    exitRequested.store (true);
    // Wakes the loop's waitUntil, so the join does not wait out the next due time.
    busy.wakeAll();

    if (thread.joinable())
        thread.join();
}

bool KeepAliveJob::shouldEnd() const
{
    return exitRequested.load() || outbox.linkDown();
}

void KeepAliveJob::sendKeepAlive()
{
    outbox.send (SysExMessages::keepAlive (ports.getPortKind()));
    LinkLog::write ("sended");
}

void KeepAliveJob::watchdogExpired()
{
    LinkLog::write ("nothing went out for too long: the keyboard counts as disconnected");
    ports.dropConnection();
}

void KeepAliveJob::run()
{
    auto lastKeepAlive = Clock::now();
    auto heldAtLastKeepAlive = busy.usage().heldTotal;
    const auto stopWaiting = [this] { return shouldEnd(); };

    while (! shouldEnd())
    {
        const auto now = Clock::now();
        const auto watchdogAt = ports.lastOutput() + timings.watchdog;

        if (now >= watchdogAt)
        {
            watchdogExpired();
            return;
        }

        const auto usage = busy.usage();

        if (usage.held)
        {
            busy.waitUntil (watchdogAt, [this] { return shouldEnd() || ! busy.isHeld(); });
            continue;
        }

        // Example: a period of 1000 and the claim held 300 since the last keep-alive, sent at 0,
        // gives 1300. A last release at 1200 with keepAliveAfterBusy 500 gives 1700. Due is the
        // later of the two, 1700.
        const auto due = std::max (lastKeepAlive + timings.keepAlivePeriod + (usage.heldTotal - heldAtLastKeepAlive),
                                   usage.lastRelease + timings.keepAliveAfterBusy);

        if (now < due)
        {
            busy.waitUntil (std::min (due, watchdogAt), stopWaiting);
            continue;
        }

        // When another message holds the claim, the keep-alive skips its turn, yet the timers
        // below restart as if it had gone.
        if (busy.tryClaim (BusyClaim::Use::message))
        {
            sendKeepAlive();
            busy.release();
        }

        lastKeepAlive = Clock::now();
        heldAtLastKeepAlive = busy.usage().heldTotal;
    }
}
