#pragma once

#include <atomic>
#include <thread>

#include "BusyClaim.h"
#include "LinkPorts.h"
#include "LinkTimings.h"
#include "Outbox.h"

// Sends a keep-alive after every keepAlivePeriod of idle time (time while the
// link is busy does not count, and at least keepAliveAfterBusy passes after a
// busy period), and declares the keyboard gone when nothing has gone out for
// the watchdog time. It sleeps until the next due time; it never polls. The
// claim, the outbox, the ports and the timings belong to the link, which
// outlives this.
class KeepAliveJob
{
public:
    using Clock = BusyClaim::Clock;

    KeepAliveJob (BusyClaim& busy, Outbox& outbox, LinkPorts& ports, const LinkTimings& timings);
    ~KeepAliveJob();

    // After a connect: one keep-alive now, then the job (re)starts; on a
    // "QZ61_" port neither, and no watchdog.
    void start();
    void stop();

private:
    void run();
    bool shouldEnd() const;
    void sendKeepAlive();
    void watchdogExpired();

    BusyClaim& busy;
    Outbox& outbox;
    LinkPorts& ports;
    const LinkTimings& timings;
    std::atomic<bool> exitRequested { false };
    std::thread thread;
};
