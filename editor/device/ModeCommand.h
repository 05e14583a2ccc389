#pragma once

#include <atomic>
#include <chrono>

#include "ActiveCalls.h"
#include "BusyClaim.h"
#include "LinkNotifier.h"
#include "LinkPorts.h"
#include "LinkTimings.h"
#include "Outbox.h"
#include "ReplyQueue.h"

// The mode command: "EDIT" waits for the keyboard's answer (up to
// modeAttempts tries; the answer names its current multi), "PLAY" is sent
// once, unanswered. It blocks its caller; the claim, the replies, the
// outbox, the ports, the timings and the notifier belong to the link, which
// outlives this.
//
// It holds the link's claim as an exchange, waiting briefly for a keep-alive
// or a Play Mode event to go out first. Its caller may also run it while a
// transfer still holds the claim (one that does not end when asked to): it
// then goes out beside that exchange, and each attempt takes the first
// message that arrived after it was sent as its answer.
class ModeCommand
{
public:
    ModeCommand (BusyClaim& busy, ReplyQueue& replies, ActiveCalls& calls, Outbox& outbox, LinkPorts& ports,
                 LinkNotifier& notifier, const LinkTimings& timings);

    void setDeviceMode (bool edit);
    // The multi the last "EDIT" answer named; -1 before it or without one.
    int getModeReplyNumber() const noexcept     { return modeReplyNumber.load(); }

private:
    void runEditCommand (const MidiBytes& message);
    void pauseQuietly (std::chrono::milliseconds duration);

    BusyClaim& busy;
    ReplyQueue& replies;
    ActiveCalls& calls;
    Outbox& outbox;
    LinkPorts& ports;
    LinkNotifier& notifier;
    const LinkTimings& timings;

    std::atomic<int> modeReplyNumber { -1 };

    JUCE_DECLARE_NON_COPYABLE (ModeCommand)
};
