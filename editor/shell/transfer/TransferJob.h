#pragma once

#include "shell/transfer/TransferLink.h"
#include "shell/transfer/TransferRequest.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>

// One transfer on the pool's thread: the link's blocking transfers for one
// request, and what each of them returns. It knows no window: whatever
// arrives goes out through its outlets, on the job's thread, and its end is
// what run() returns. Only cancel() is called from elsewhere (the message
// thread); everything else runs on the job's thread.
class TransferJob
{
public:
    struct Outlets
    {
        // A whole multi received for the slot.
        std::function<void (int index, std::shared_ptr<MultiBlock> multi)> multiArrived;
        // The part of the global block that travels, as received.
        std::function<void (std::array<uint8_t, GlobalBlock::transmitted> global)> globalArrived;
        std::function<void()> multiSent;
        // Packages acknowledged in the block under way.
        std::function<void (int packages, bool receiving)> progress;
    };

    TransferJob (TransferLink link, TransferRequest request, Outlets outlets);

    TransferEnd run();
    // After a stall, once the end is on its way: the keyboard back into the
    // editor's mode.
    void putBackAfterStall();

    // The user's Cancel (stalled false) or a stall that the progress box saw.
    void cancel (bool stalled);
    // Shut-down: cancelled, and no mode command after it.
    void stopForShutDown();
    bool isCancelled() const noexcept          { return cancelled.load(); }

private:
    // What each transfer returned.
    void multiReceived (const TransferOutcome& outcome);
    void multiSent (const TransferOutcome& outcome);
    void globalReceived (const TransferOutcome& outcome);
    void globalSent (const TransferOutcome& outcome);
    // True, and the job's end taken from it, when the user's cancel ended the transfer.
    bool endedByCancel (const TransferOutcome& outcome);
    TransferProgress progressOf (bool receiving) const;

    TransferEnd runTransfers();
    bool sendMultiOf (int index, bool current, bool& stoppedByCancel);
    bool receiveMultiInto (int index, bool current, bool& stoppedByCancel);
    // False when the job is to go no further.
    bool transferMulti (bool& stoppedByCancel, const std::function<void()>& transfer);
    TransferEnd endOf (TransferKind kind, bool stoppedByCancel) const;

    const TransferLink link;
    const TransferRequest request;
    const Outlets outlets;

    std::atomic<bool> cancelled { false };
    std::atomic<bool> stalled { false };
    std::atomic<bool> shuttingDown { false };

    bool transferError = false;
    bool cancelReported = false;
    bool globalMessageSuppressed;
    int multiBeingReceived = 0;
    juce::String messageText, errorText;

    JUCE_DECLARE_NON_COPYABLE (TransferJob)
};
