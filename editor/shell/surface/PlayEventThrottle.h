#pragma once

#include "device/PlayModeMessage.h"
#include "shell/surface/PlaySendTimings.h"

#include <array>
#include <cstdint>
#include <optional>

// Decides when the Play Mode surface's events go to the keyboard. Three
// channels: one pending event for all surface controls (the newest wins) and
// one pending value for each axis of the pitch pad. A channel sends its
// newest value once, the first time within firstSendDelayMs of a change,
// then at most once per sendIntervalMs. No threads and no clock of its own:
// every call is given the time, in milliseconds of a wrapping counter.
class PlayEventThrottle
{
public:
    enum class Axis { x, y };

    struct Pass
    {
        std::array<PlayModeEvent, 3> events {};     // control first, then X, then Y
        int count = 0;
        std::optional<uint32_t> wakeInMs;           // until the next pass worth making; none when nothing waits
    };

    explicit PlayEventThrottle (PlaySendTimings timings = {}) noexcept;

    // The newest control event (controller, controlId, value); it replaces one
    // not yet sent. When nothing was pending on that channel before, the time
    // until it is due (the sender must look again by then); none when the
    // channel's time has not changed.
    std::optional<uint32_t> controlChanged (int controlId, int value, uint32_t nowMs) noexcept;

    // A new pad value for one axis; a value equal to the last one given for
    // that axis changes nothing. Returns as controlChanged does.
    std::optional<uint32_t> pitchChanged (Axis axis, int value, uint32_t nowMs) noexcept;

    // What to send now, marked as sent. The next pass is due when a pending
    // value may go, or, after a send, when its channel may send again.
    // Outside Play Mode nothing is sent and pending values wait.
    Pass poll (uint32_t nowMs, bool playMode) noexcept;

    bool hasPending() const noexcept;

private:
    struct Channel
    {
        PlayModeEvent event;
        bool pending = false;
        uint32_t pendingSinceMs = 0;
        bool everSent = false;
        uint32_t lastSentMs = 0;
    };

    std::optional<uint32_t> offer (Channel& channel, PlayModeEvent event, uint32_t nowMs) noexcept;
    uint32_t waitFor (const Channel& channel, uint32_t nowMs) const noexcept;

    PlaySendTimings timings;
    std::array<Channel, 3> channels {};
    std::array<int, 2> lastPitch { -1, -1 };
};
