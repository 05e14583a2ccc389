#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "ActiveCalls.h"
#include "BlockExchange.h"
#include "BusyClaim.h"
#include "LinkTimings.h"
#include "ReplyQueue.h"
#include "TransferOutcome.h"

// The block transfers: each runs one exchange with the keyboard on its
// caller's thread, holding the link's claim, and returns how it ended.
// Progress goes to the caller's outlet on that thread while it runs.
// requestCancel() comes from any thread. The claim, the replies and the
// timings belong to the link, which outlives this.
class BlockTransfers
{
public:
    struct Hooks
    {
        std::function<void (const MidiBytes& message)> send;
        std::function<bool()> linkLost;                 // not connected, or shutting down
        std::function<bool()> connectedPortsVanished;
        std::function<void()> dropConnection;
    };

    BlockTransfers (BusyClaim& busy, ReplyQueue& replies, ActiveCalls& calls, const LinkTimings& timings, Hooks hooks);

    TransferOutcome sendGlobal (const uint8_t* globalBlock, int number, const TransferProgress& progress = {});
    TransferOutcome sendMulti (const uint8_t* multiBlock, int number, bool current, const TransferProgress& progress = {});
    TransferOutcome receiveGlobal (const TransferProgress& progress = {});
    TransferOutcome receiveMulti (int number, bool current, const TransferProgress& progress = {});

    // The running transfer sends Cancel and returns cancelled at once.
    void requestCancel();
    bool isCancelRequested() const noexcept     { return cancelRequested.load(); }
    void clearCancelRequest() noexcept          { cancelRequested.store (false); }

    double getPackageCount() const noexcept     { return packageCount.load(); }    // the send progress divisor
    // Frees the running exchange's packages.
    void clearPackages();

private:
    // dataSize: the bytes of a received block that the outcome keeps.
    TransferOutcome runTransfer (BlockExchange& exchange, int packages, size_t dataSize, const TransferProgress& progress);
    TransferOutcome runExchange (BlockExchange& exchange, OwnedClaim& claim, size_t dataSize, const TransferProgress& progress);
    ExchangeStep stepAfterWait (BlockExchange& exchange, std::optional<ReplyQueue::Reply> reply,
                                const std::vector<ReplyQueue::Clock::time_point>& sendTimes);

    BusyClaim& busy;
    ReplyQueue& replies;
    ActiveCalls& calls;
    const LinkTimings& timings;
    const Hooks hooks;

    std::atomic<bool> cancelRequested { false };
    std::atomic<int> packageCount { 100 };

    std::mutex exchangeLock;                 // the running exchange, between its steps and clearPackages
    BlockExchange* runningExchange = nullptr;

    JUCE_DECLARE_NON_COPYABLE (BlockTransfers)
};
