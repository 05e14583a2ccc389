#pragma once

#include "device/QZ61ADevice.h"
#include "shell/transfer/TransferRequest.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>

// One transfer on the pool's thread: the link's blocking transfers for one
// request, and what the link reports while they run. It knows no window:
// whatever arrives goes out through its outlets, on the job's thread, and
// its end is what run() returns. Only cancel() is called from elsewhere
// (the message thread); everything else runs on the job's thread.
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

    TransferJob (QZ61ADevice& device, TransferRequest request, Outlets outlets);

    TransferEnd run();
    // After a stall, once the end is on its way: the keyboard back into the
    // editor's mode.
    void putBackAfterStall();

    // The user's Cancel (stalled false) or a stall that the progress box saw.
    void cancel (bool stalled);
    // Shut-down: cancelled, and no mode command after it.
    void stopForShutDown();
    bool isCancelled() const noexcept          { return cancelled.load(); }

    // The link's reports, while run() runs.
    void multiReceived (const uint8_t* data, const juce::String& status);
    void multiSent (const juce::String& status);
    void globalReceived (const uint8_t* data, const juce::String& status);
    void globalSent (const juce::String& status);
    void transferCancelled (const juce::String& status);
    void packagesDone (int value, bool receiving);

private:
    TransferEnd runTransfers();
    bool sendMultiOf (int index, bool current, bool& stoppedByCancel);
    bool receiveMultiInto (int index, bool current, bool& stoppedByCancel);
    // False when the job is to go no further.
    bool transferMulti (bool& stoppedByCancel, const std::function<void()>& transfer);
    TransferEnd endOf (TransferKind kind, bool stoppedByCancel) const;

    QZ61ADevice& device;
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
