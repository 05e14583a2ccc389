#pragma once

#include <cstdint>

// The timings of the Play Mode event sender; tests shorten them.
struct PlaySendTimings
{
    // A change waits this long for newer ones before its first send.
    uint32_t firstSendDelayMs = 5;

    // A channel sends again only more than this after its last send.
    uint32_t sendIntervalMs = 20;

    // A sender with nothing to send looks at the link this often.
    uint32_t linkCheckMs = 500;
};
