/*
 * Keeps one slot per channel, holding the newest event, the time it became pending and the time it
 * was last sent. controlChanged and pitchChanged fill a slot through offer and report a wait only
 * for a slot that was not already pending. poll sends every slot whose wait has run out and
 * returns the shortest wait remaining across all channels.
 */
#include "shell/surface/PlayEventThrottle.h"

#include <algorithm>

namespace
{
    // The control channel is slot 0; the X and Y pitch channels are slots 1 and 2.
    constexpr size_t controlChannel = 0;
    constexpr int pitchXId = 31;
    constexpr int pitchYId = 32;
}

PlayEventThrottle::PlayEventThrottle (PlaySendTimings t) noexcept
    : timings (t)
{
}

std::optional<uint32_t> PlayEventThrottle::offer (Channel& channel, PlayModeEvent event, uint32_t nowMs) noexcept
{
    // The event is replaced even while pending, but pendingSinceMs keeps the time of the first
    // change, so a stream of changes does not put off the first send.
    channel.event = event;

    // Already pending: the wait reported earlier still holds.
    if (channel.pending)
        return std::nullopt;

    channel.pending = true;
    channel.pendingSinceMs = nowMs;
    return waitFor (channel, nowMs);
}

std::optional<uint32_t> PlayEventThrottle::controlChanged (int controlId, int value, uint32_t nowMs) noexcept
{
    return offer (channels[controlChannel], { (int) PlayEventKind::controller, controlId, value }, nowMs);
}

std::optional<uint32_t> PlayEventThrottle::pitchChanged (Axis axis, int value, uint32_t nowMs) noexcept
{
    const size_t index = axis == Axis::x ? 0 : 1;

    // lastPitch starts at -1, so the first value given for an axis is always offered.
    if (lastPitch[index] == value)
        return std::nullopt;

    lastPitch[index] = value;
    return offer (channels[1 + index], { (int) PlayEventKind::controller, axis == Axis::x ? pitchXId : pitchYId, value }, nowMs);
}

uint32_t PlayEventThrottle::waitFor (const Channel& channel, uint32_t nowMs) const noexcept
{
    uint32_t wait = 0;
    // Unsigned subtraction gives the right elapsed time across the counter's wrap. If
    // firstSendDelayMs were 5 and sendIntervalMs 20, a change at 100 after a send at 90 would wait
    // max(5, 21 - 10) = 11.
    const uint32_t sincePending = nowMs - channel.pendingSinceMs;

    if (sincePending < timings.firstSendDelayMs)
        wait = timings.firstSendDelayMs - sincePending;

    // "More than the interval": the earliest send is one millisecond past it.
    if (channel.everSent)
    {
        const uint32_t sinceSent = nowMs - channel.lastSentMs;
        const uint32_t gap = timings.sendIntervalMs + 1;

        if (sinceSent < gap)
            wait = std::max (wait, gap - sinceSent);
    }

    return wait;
}

PlayEventThrottle::Pass PlayEventThrottle::poll (uint32_t nowMs, bool playMode) noexcept
{
    Pass pass;

    // The pass then has no wakeInMs, so the sender sleeps for its link-check time.
    if (! playMode)
        return pass;

    for (auto& channel : channels)
    {
        if (! channel.pending)
            continue;

        auto wait = waitFor (channel, nowMs);

        if (wait == 0)
        {
            channel.pending = false;
            channel.everSent = true;
            channel.lastSentMs = nowMs;
            // There are three channels and three event slots, so count never exceeds the array.
            pass.events[(size_t) pass.count++] = channel.event;

            // A control that moves on changes again soon: look once more when
            // it may send again, so its next change needs no extra wake.
            wait = timings.sendIntervalMs + 1;
        }

        // Keeps the smallest wait across the pending and just-sent channels.
        if (! pass.wakeInMs.has_value() || wait < *pass.wakeInMs)
            pass.wakeInMs = wait;
    }

    return pass;
}

bool PlayEventThrottle::hasPending() const noexcept
{
    return std::any_of (channels.begin(), channels.end(), [] (const Channel& c) { return c.pending; });
}
