/*
 * Runs one transfer request on the job's thread. runTransfers picks the steps for the request's
 * kind, and each step makes one blocking call on the link's block transfers. A handler for each
 * call records the outcome in the job's flags and texts, and passes received data out through the
 * outlets. endOf then folds the flags and texts into the single end that run returns. A cancel is
 * either seen before a step through the atomic cancelled flag or reported by the device in an
 * outcome, which sets cancelReported; either one ends the job as cancelled.
 */
#include "shell/transfer/TransferJob.h"

#include "device/LinkTexts.h"
#include "shell/transfer/ReceivedMulti.h"

#include <cstring>

namespace
{
    namespace JobText
    {
        const char* const factoryMulti = "The factory multi can not be sent to device.";
        // Cleared again by globalSent for a pushBoth, whose end carries the multi's message
        // instead.
        const char* const globalSent = "Send global data completed.";
        const char* const globalReceived = "Receive global data completed.";
        const char* const multiSent = "Send multi data completed.";
        const char* const multiSendFailed = "Send multi data failed.";
        const char* const multiReceived = "Receive multi data completed.";
        const char* const multiReceiveFailed = "Receive multi data failed.";
    }

}

// globalMessageSuppressed is true only for pushBoth, so that kind's successful global send leaves
// no message of its own.
TransferJob::TransferJob (TransferLink keyboardLink, TransferRequest toRun, Outlets reports)
    : link (keyboardLink),
      request (std::move (toRun)),
      outlets (std::move (reports)),
      globalMessageSuppressed (request.kind == TransferKind::pushBoth)
{
}

void TransferJob::cancel (bool stall)
{
    // stalled is stored before cancelled, so by the time the job can see the cancel,
    // putBackAfterStall already finds the stall recorded.
    if (stall)
        stalled = true;

    cancelled = true;
}

void TransferJob::stopForShutDown()
{
    // Set before cancelled; putBackAfterStall checks it, so a job stopped for shut-down sends no
    // mode command.
    shuttingDown = true;
    cancelled = true;
}

TransferEnd TransferJob::run()
{
    // Nothing of an earlier job decides this one's result.
    link.blocks.clearCancelRequest();
    return runTransfers();
}

void TransferJob::putBackAfterStall()
{
    // Here rather than on the message thread: the command waits for its answer.
    if (stalled && ! shuttingDown)
        link.modeCommand.setDeviceMode (! request.playMode);
}

// Each case returns at once. A kind not handled in the switch falls through to the last line and
// ends as cancelled.
TransferEnd TransferJob::runTransfers()
{
    bool stopped = false;

    switch (request.kind)
    {
        case TransferKind::pushGlobal:
        case TransferKind::pushBoth:
            // A cancel before anything was sent ends as pushGlobal even for a pushBoth request.
            if (cancelled)
                return endOf (TransferKind::pushGlobal, true);

            globalSent (link.blocks.sendGlobal (globalBytes (*request.image), 0, progressOf (false)));

            // A pushBoth goes on to its current multi only when the global send ended neither in
            // error nor in a reported cancel. Otherwise it ends as pushGlobal, with the global's
            // text as its message.
            if (request.kind == TransferKind::pushGlobal || cancelReported || transferError)
                return endOf (TransferKind::pushGlobal, false);

            sendMultiOf (request.current, true, stopped);
            return endOf (TransferKind::pushBoth, stopped);

        case TransferKind::pushMultis:
            if (request.allMultis)
            {
                // Every multi, the factory multis included.
                for (int i = 0; i < MultiBank::capacity && sendMultiOf (i, i == request.current, stopped); ++i)
                {}
            }
            else if (request.sendFactoryMulti || request.current >= MultiBank::factoryMultis)
            {
                sendMultiOf (request.current, true, stopped);
            }
            else
            {
                errorText = JobText::factoryMulti;
            }

            return endOf (TransferKind::pushMultis, stopped);

        case TransferKind::popGlobal:
            if (cancelled)
                return endOf (TransferKind::popGlobal, true);

            globalReceived (link.blocks.receiveGlobal (progressOf (true)));
            return endOf (TransferKind::popGlobal, false);

        case TransferKind::popMultis:
            if (request.allMultis)
            {
                for (int i = 0; i < MultiBank::capacity && receiveMultiInto (i, i == request.current, stopped); ++i)
                {}
            }
            else
            {
                receiveMultiInto (request.current, true, stopped);
            }

            return endOf (TransferKind::popMultis, stopped);
    }

    // Reached only for a kind the switch does not handle.
    return endOf (request.kind, true);
}

bool TransferJob::sendMultiOf (int index, bool current, bool& stoppedByCancel)
{
    return transferMulti (stoppedByCancel, [&]
    {
        // The bytes come from the request's settings image; the request fixes it when it is
        // queued.
        multiSent (link.blocks.sendMulti (multiBytes (multiAt (request.image->bank, index)), index, current, progressOf (false)));
    });
}

bool TransferJob::receiveMultiInto (int index, bool current, bool& stoppedByCancel)
{
    return transferMulti (stoppedByCancel, [&]
    {
        // Set before the blocking call, because multiReceived has no other way to know the slot
        // the data belongs to.
        multiBeingReceived = index;
        multiReceived (link.blocks.receiveMulti (index, current, progressOf (true)));
    });
}

// Cancel is checked before the port, and a lost connection counts as an error without any call
// being made. The result lets the all-multis loops stop at the first cancel, failure or reported
// cancel.
bool TransferJob::transferMulti (bool& stoppedByCancel, const std::function<void()>& transfer)
{
    if (cancelled)
    {
        stoppedByCancel = true;
        return false;
    }

    if (! link.ports.isConnected())
    {
        transferError = true;
        return false;
    }

    transfer();
    return ! cancelReported && ! transferError;
}

TransferEnd TransferJob::endOf (TransferKind kind, bool stoppedByCancel) const
{
    TransferEnd end;
    end.kind = kind;

    // A cancel reported by the device shows the device's own text. A cancel seen before a step
    // shows the link's general cancelled text.
    if (cancelReported || stoppedByCancel)
    {
        end.cancelled = true;
        end.message = cancelReported ? messageText : juce::String (LinkText::cancelled);
        return end;
    }

    switch (kind)
    {
        case TransferKind::pushGlobal:
            end.message = messageText;
            break;

        case TransferKind::popGlobal:
            end.message = messageText;
            end.received = ! transferError;
            break;

        case TransferKind::pushMultis:
        case TransferKind::pushBoth:
            // errorText holds the factory refusal when runTransfers took that branch. It is shown
            // only when it contains "factory"; otherwise a multi send without error shows the
            // completed text.
            end.message = transferError ? juce::String (JobText::multiSendFailed)
                        : errorText.contains ("factory") ? errorText
                        : juce::String (JobText::multiSent);
            break;

        case TransferKind::popMultis:
            end.message = transferError ? JobText::multiReceiveFailed : JobText::multiReceived;
            end.received = ! transferError;
            break;
    }

    return end;
}

//==============================================================================
TransferProgress TransferJob::progressOf (bool receiving) const
{
    if (outlets.progress == nullptr)
        return {};

    // The callback captures this, so it must not be called after the job is gone.
    return [this, receiving] (int packages) { outlets.progress (packages, receiving); };
}

bool TransferJob::endedByCancel (const TransferOutcome& outcome)
{
    if (! outcome.cancelled())
        return false;

    messageText = outcome.text;
    cancelReported = true;
    return true;
}

void TransferJob::multiReceived (const TransferOutcome& outcome)
{
    if (endedByCancel (outcome))
        return;

    // Kept for endOf, which shows it only when it contains "factory".
    errorText = outcome.text;

    // Data of any length other than exactly MultiBlock::size counts as a failed receive, and
    // nothing reaches the outlet.
    if (! outcome.succeeded() || outcome.data.size() != MultiBlock::size)
    {
        transferError = true;
        return;
    }

    // Stored on the message thread, from a copy, only when it is whole.
    auto received = std::make_shared<MultiBlock>();
    // The copy lets the outlet take ownership of the multi on another thread while the outcome's
    // buffer stays with the link.
    std::memcpy (received.get(), outcome.data.data(), MultiBlock::size);

    if (! isWholeMulti (*received))
        transferError = true;
    else if (outlets.multiArrived != nullptr)
        outlets.multiArrived (multiBeingReceived, std::move (received));
}

void TransferJob::multiSent (const TransferOutcome& outcome)
{
    if (endedByCancel (outcome))
        return;

    errorText = outcome.text;

    if (! outcome.succeeded())
        transferError = true;

    // Called after every send that was not a cancel, including a failed one.
    if (outlets.multiSent != nullptr)
        outlets.multiSent();
}

void TransferJob::globalReceived (const TransferOutcome& outcome)
{
    if (endedByCancel (outcome))
        return;

    // On failure, the device's text becomes the message, and endOf reports received as false.
    if (! outcome.succeeded() || outcome.data.size() != GlobalBlock::transmitted)
    {
        messageText = outcome.text;
        transferError = true;
        return;
    }

    std::array<uint8_t, GlobalBlock::transmitted> received {};
    std::memcpy (received.data(), outcome.data.data(), received.size());

    if (outlets.globalArrived != nullptr)
        outlets.globalArrived (received);

    messageText = JobText::globalReceived;
}

void TransferJob::globalSent (const TransferOutcome& outcome)
{
    if (endedByCancel (outcome))
        return;

    if (! outcome.succeeded())
    {
        messageText = outcome.text;
        transferError = true;
    }
    else if (std::exchange (globalMessageSuppressed, false))
    {
        messageText = {};
    }
    else
    {
        messageText = JobText::globalSent;
    }
}
