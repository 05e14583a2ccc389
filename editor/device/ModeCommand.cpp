/*
 * Sends the mode command under the link's claim. "EDIT" is repeated until some answer arrives or
 * the attempts run out, and the answer's multi number is kept for readers on any thread.
 */
#include "ModeCommand.h"

#include "LinkTexts.h"
#include "ModeReply.h"
#include "SysExMessages.h"

ModeCommand::ModeCommand (BusyClaim& claim, ReplyQueue& replyQueue, ActiveCalls& activeCalls, Outbox& linkOutbox,
                          LinkPorts& linkPorts, LinkNotifier& alerts, const LinkTimings& linkTimings)
    : busy (claim), replies (replyQueue), calls (activeCalls), outbox (linkOutbox), ports (linkPorts), notifier (alerts),
      timings (linkTimings)
{
}

void ModeCommand::setDeviceMode (bool edit)
{
    const ActiveCalls::Scope active (calls);
    // Reset first, so no reader sees an earlier answer's number while this command is unanswered
    // or fails.
    modeReplyNumber.store (-1);
    const auto message = SysExMessages::modeCommand (edit, ports.getPortKind());
    const auto shuttingDown = [this] { return outbox.isClosed(); };

    // The command also runs while a transfer holds the claim; it then leaves the claim to it.
    const OwnedClaim claim (busy, busy.claimUnlessExchange (BusyClaim::Use::exchange, timings.busyClaimWait, shuttingDown));

    if (edit)
        runEditCommand (message);
    else
        outbox.send (message);
}

void ModeCommand::runEditCommand (const MidiBytes& message)
{
    const auto linkDown = [this] { return outbox.linkDown(); };

    // With the default timings, 11 attempts of up to 500 ms, each followed by a 100 ms pause,
    // bound the wait at about 6.6 s; it is shorter when the link goes down.
    for (int attempt = 0; attempt < timings.modeAttempts; ++attempt)
    {
        if (linkDown())
            return;

        const auto sentAt = ReplyQueue::Clock::now();
        outbox.send (message);

        // Any system-exclusive message that came after it counts as the answer.
        if (auto answer = replies.takeNext (sentAt, sentAt + timings.replyTimeout, linkDown);
            answer.has_value() && ! answer->record.empty())
        {
            buildMidi (answer->record);
            modeReplyNumber.store (parseModeReply (answer->record));
            return;
        }

        pauseQuietly (timings.modeRetryPause);
    }

    // A shut-down ends the attempts silently; otherwise the user is warned and the keyboard counts
    // as gone while its ports stay open.
    if (outbox.isClosed())
        return;

    notifier.showWarning (LinkText::restart);
    ports.dropConnection();
}

void ModeCommand::pauseQuietly (std::chrono::milliseconds duration)
{
    // Waiting through the claim lets its wakeAll at shut-down end the pause early once the outbox
    // is closed.
    busy.waitUntil (BusyClaim::Clock::now() + duration, [this] { return outbox.isClosed(); });
}
