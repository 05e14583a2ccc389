#pragma once

#include <atomic>
#include <functional>

#include "ActiveCalls.h"
#include "BusyClaim.h"
#include "LinkNotifier.h"
#include "LinkTimings.h"
#include "ReplyQueue.h"

// The mode command: "EDIT" waits for the keyboard's answer (up to
// modeAttempts tries; the answer names its current multi), "PLAY" is sent
// once, unanswered. It blocks its caller; the claim, the replies, the
// timings and the notifier belong to the link, which outlives this.
//
// It holds the link's claim as an exchange, waiting briefly for a keep-alive
// or a Play Mode event to go out first. Its caller may also run it while a
// transfer still holds the claim (one that does not end when asked to): it
// then goes out beside that exchange, and each attempt takes the first
// message that arrived after it was sent as its answer.
class ModeCommand
{
public:
    struct Hooks
    {
        std::function<void (const MidiBytes& message)> send;
        std::function<bool()> linkLost;         // not connected, or shutting down
        std::function<bool()> shuttingDown;
        std::function<int()> portKind;
        std::function<void()> dropConnection;
    };

    ModeCommand (BusyClaim& busy, ReplyQueue& replies, ActiveCalls& calls, LinkNotifier& notifier,
                 const LinkTimings& timings, Hooks hooks);

    void setDeviceMode (bool edit);
    // The multi the last "EDIT" answer named; -1 before it or without one.
    int getModeReplyNumber() const noexcept     { return modeReplyNumber.load(); }

private:
    void runEditCommand (const MidiBytes& message);
    void pauseQuietly (std::chrono::milliseconds duration);

    BusyClaim& busy;
    ReplyQueue& replies;
    ActiveCalls& calls;
    LinkNotifier& notifier;
    const LinkTimings& timings;
    const Hooks hooks;

    std::atomic<int> modeReplyNumber { -1 };

    JUCE_DECLARE_NON_COPYABLE (ModeCommand)
};
