#pragma once

#include "device/LinkTimings.h"

#include <chrono>

// The test machine is emulated and often shares a busy host: there an answer
// can take seconds. The tests that check data and behaviour wait by these
// limits, far above any such delay; the keep-alive keeps the program's period.
namespace GuestTimings
{
    using namespace std::chrono_literals;

    inline LinkTimings link()
    {
        LinkTimings t;
        t.replyTimeout = 5s;
        t.busyClaimWait = 5s;
        t.watchdog = 30s;    // above a reply time-out with nothing sent meanwhile
        return t;
    }

    // The progress box's stall, above the reply time-out: a keyboard that is
    // gone ends the transfer as lost, not as stalled.
    constexpr int progressStallMs = 20000;
}
