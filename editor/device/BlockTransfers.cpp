/*
 * Runs each block send or reception as one exchange on the caller's thread. The public calls build
 * a SendExchange or ReceiveExchange and hand it to runTransfer, which takes the link's claim and
 * resets the cancel flag and the reply queue. runExchange then loops: it waits for a reply, feeds
 * the reply or the timeout to the exchange, and transmits whatever the exchange returns. The time
 * each message went out is kept, so a late answer can be matched to the messages that could have
 * drawn it. requestCancel, from any other thread, sets the flag and wakes the wait.
 */
#include "BlockTransfers.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "LinkTexts.h"
#include "ReceiveExchange.h"
#include "SendExchange.h"
#include "store/SettingsImage.h"

namespace
{
    TransferOutcome failure (const char* text)
    {
        // A failure built from a fixed text carries no data.
        return { TransferOutcome::Result::failed, text, {} };
    }

    // Turns the final step into the outcome. A failed step keeps its status text and drops its
    // data; a succeeded one keeps the block cut or grown to dataSize. Sends pass 0, so their
    // outcome's data is empty; receiveMulti passes MultiBlock::size.
    TransferOutcome outcomeOf (ExchangeStep& end, size_t dataSize)
    {
        if (! end.succeeded())
            return { TransferOutcome::Result::failed, end.status, {} };

        auto data = std::move (end.data);
        data.resize (dataSize);
        return { TransferOutcome::Result::ok, end.status, std::move (data) };
    }

    // sendTimes: when each of the exchange's messages was handed out, in order.
    ExchangeStep stepAfterWait (BlockExchange& exchange, std::optional<ReplyQueue::Reply> reply,
                                const std::vector<ReplyQueue::Clock::time_point>& sendTimes)
    {
        if (! reply.has_value())
            return exchange.onTimeout();

        // upper_bound counts the send times not later than the arrival. With messages sent at 10,
        // 20 and 30 and an answer arrived at 25, sentBefore is 2: the third message went out after
        // the answer, so it cannot be what that answer answers.
        const auto sentBefore = std::upper_bound (sendTimes.begin(), sendTimes.end(), reply->arrived) - sendTimes.begin();
        return exchange.onAnswer (std::move (reply->record), static_cast<int> (sentBefore));
    }
}

BlockTransfers::BlockTransfers (BusyClaim& claim, ReplyQueue& replyQueue, ActiveCalls& activeCalls, Outbox& linkOutbox,
                                LinkPorts& linkPorts, const LinkTimings& linkTimings)
    : busy (claim), replies (replyQueue), calls (activeCalls), outbox (linkOutbox), ports (linkPorts), timings (linkTimings)
{
}

TransferOutcome BlockTransfers::sendGlobal (const uint8_t* globalBlock, int number, const TransferProgress& progress)
{
    SendExchange exchange (BlockKind::global, globalBlock, number, false, timings.sendRetryLimit);
    // A send knows its package count up front, so the progress divisor is set from it.
    return runTransfer (exchange, exchange.packageCount(), 0, progress);
}

TransferOutcome BlockTransfers::sendMulti (const uint8_t* multiBlock, int number, bool current, const TransferProgress& progress)
{
    SendExchange exchange (BlockKind::multi, multiBlock, number, current, timings.sendRetryLimit);
    return runTransfer (exchange, exchange.packageCount(), 0, progress);
}

TransferOutcome BlockTransfers::receiveGlobal (const TransferProgress& progress)
{
    ReceiveExchange exchange (BlockKind::global, 0, false, timings.receiveFailureLimit);
    // Receptions pass -1, which leaves the progress divisor as it was, and keep
    // GlobalBlock::transmitted bytes of the block received.
    return runTransfer (exchange, -1, GlobalBlock::transmitted, progress);
}

TransferOutcome BlockTransfers::receiveMulti (int number, bool current, const TransferProgress& progress)
{
    ReceiveExchange exchange (BlockKind::multi, number, current, timings.receiveFailureLimit);
    return runTransfer (exchange, -1, MultiBlock::size, progress);
}

void BlockTransfers::requestCancel()
{
    // The flag is read by the running exchange's wait; wakeAll rouses that wait so it sees the
    // flag now rather than at its deadline.
    cancelRequested.store (true);
    replies.wakeAll();
}

TransferOutcome BlockTransfers::runTransfer (BlockExchange& exchange, int packages, size_t dataSize,
                                             const TransferProgress& progress)
{
    const ActiveCalls::Scope active (calls);

    if (outbox.linkDown())
        return failure (LinkText::lost);

    // The keep-alive or a Play Mode event holds the claim for one message only.
    const bool claimed = busy.claimWithin (timings.busyClaimWait, [this] { return outbox.linkDown(); });
    OwnedClaim claim (busy, claimed);

    // The link may have gone down while the claim was awaited; a claim taken then is given back at
    // once.
    if (! claimed || outbox.linkDown())
    {
        claim.release();
        return failure (outbox.linkDown() ? LinkText::lost : LinkText::busyCancelled);
    }

    // Cleared only once the claim is held, so a cancel requested before this point does not reach
    // this transfer.
    cancelRequested.store (false);

    if (packages >= 0)
        packageCount.store (packages);

    // Emptied before the request goes out, so the queue holds only replies arriving during this
    // exchange.
    replies.clear();

    try
    {
        return runExchange (exchange, claim, dataSize, progress);
    }
    catch (...)
    {
        claim.release();
        return failure (LinkText::busyCancelled);
    }
}

TransferOutcome BlockTransfers::runExchange (BlockExchange& exchange, OwnedClaim& claim, size_t dataSize,
                                             const TransferProgress& progress)
{
    using Clock = ReplyQueue::Clock;

    // When each of this exchange's messages was handed out, in order: an
    // answer that arrived earlier cannot answer it.
    std::vector<Clock::time_point> sendTimes;
    auto deadline = Clock::now();

    // Every transmission records its time and restarts the reply deadline from it, so the deadline
    // always belongs to the latest message.
    const auto transmit = [&] (const MidiBytes& message)
    {
        sendTimes.push_back (Clock::now());
        deadline = sendTimes.back() + timings.replyTimeout;
        outbox.send (message);
    };

    const auto interrupted = [this] { return outbox.linkDown() || cancelRequested.load(); };
    transmit (exchange.start());
    // The request's send time stays fixed for the whole exchange and is handed to each wait on the
    // queue.
    const auto started = sendTimes.front();

    for (;;)
    {
        auto reply = replies.takeNext (started, deadline, interrupted);

        if (outbox.linkDown())
            return failure (LinkText::lost);

        // A cancel wins over any reply just taken: the keyboard is sent Cancel, and the reply
        // never reaches the exchange.
        if (cancelRequested.load())
        {
            outbox.send (exchange.cancelMessage());
            return { TransferOutcome::Result::cancelled, LinkText::cancelled, {} };
        }

        // The port lists are not re-read while the link is busy: a keyboard
        // that stops answering is looked for at once, and when it has been
        // unplugged the transfer ends as lost instead of retrying into nothing.
        if (! reply && ports.connectedPortsVanished())
        {
            ports.dropConnection();
            return failure (LinkText::lost);
        }

        // Read before reply is moved into the step.
        const bool timedOut = ! reply.has_value();
        auto step = stepAfterWait (exchange, std::move (reply), sendTimes);

        if (step.progress >= 0 && progress != nullptr)
            progress (step.progress);

        // After a timeout, a step with no message waits on for a fresh replyTimeout. After an
        // answer, it keeps the deadline of the message still awaited.
        if (! step.message.empty())
            transmit (step.message);
        else if (timedOut)
            deadline = Clock::now() + timings.replyTimeout;

        if (step.finished)
        {
            // The claim is released before the outcome is built.
            claim.release();
            return outcomeOf (step, dataSize);
        }
    }
}
