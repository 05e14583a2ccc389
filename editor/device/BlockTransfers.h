#pragma once

#include <atomic>

#include "ActiveCalls.h"
#include "BlockExchange.h"
#include "BusyClaim.h"
#include "LinkPorts.h"
#include "LinkTimings.h"
#include "Outbox.h"
#include "ReplyQueue.h"
#include "TransferOutcome.h"

// The block transfers: each runs one exchange with the keyboard on its
// caller's thread, holding the link's claim, and returns how it ended.
// Progress goes to the caller's outlet on that thread while it runs.
// requestCancel() comes from any thread. The claim, the replies, the outbox,
// the ports and the timings belong to the link, which outlives this.
class BlockTransfers
{
public:
    BlockTransfers (BusyClaim& busy, ReplyQueue& replies, ActiveCalls& calls, Outbox& outbox, LinkPorts& ports,
                    const LinkTimings& timings);

    TransferOutcome sendGlobal (const uint8_t* globalBlock, int number, const TransferProgress& progress = {});
    TransferOutcome sendMulti (const uint8_t* multiBlock, int number, bool current, const TransferProgress& progress = {});
    TransferOutcome receiveGlobal (const TransferProgress& progress = {});
    TransferOutcome receiveMulti (int number, bool current, const TransferProgress& progress = {});

    // The running transfer sends Cancel and returns cancelled at once.
    void requestCancel();
    void clearCancelRequest() noexcept          { cancelRequested.store (false); }

    double getPackageCount() const noexcept     { return packageCount.load(); }    // the send progress divisor

private:
    // dataSize: the bytes of a received block that the outcome keeps.
    TransferOutcome runTransfer (BlockExchange& exchange, int packages, size_t dataSize, const TransferProgress& progress);
    TransferOutcome runExchange (BlockExchange& exchange, OwnedClaim& claim, size_t dataSize, const TransferProgress& progress);

    BusyClaim& busy;
    ReplyQueue& replies;
    ActiveCalls& calls;
    Outbox& outbox;
    LinkPorts& ports;
    const LinkTimings& timings;

    std::atomic<bool> cancelRequested { false };
    std::atomic<int> packageCount { 100 };

    JUCE_DECLARE_NON_COPYABLE (BlockTransfers)
};
