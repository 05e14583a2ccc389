#include "ModeCommand.h"

#include "LinkTexts.h"
#include "ModeReply.h"
#include "SysExMessages.h"

ModeCommand::ModeCommand (BusyClaim& claim, ReplyQueue& replyQueue, ActiveCalls& activeCalls, LinkNotifier& alerts,
                          const LinkTimings& linkTimings, Hooks linkHooks)
    : busy (claim), replies (replyQueue), calls (activeCalls), notifier (alerts), timings (linkTimings),
      hooks (std::move (linkHooks))
{
}

void ModeCommand::setDeviceMode (bool edit)
{
    const ActiveCalls::Scope active (calls);
    modeReplyNumber.store (-1);
    const auto message = SysExMessages::modeCommand (edit, hooks.portKind());

    // The command also runs while a transfer holds the claim; it then leaves the claim to it.
    const OwnedClaim claim (busy, busy.claimUnlessExchange (BusyClaim::Use::exchange, timings.busyClaimWait,
                                                            hooks.shuttingDown));

    if (edit)
        runEditCommand (message);
    else
        hooks.send (message);
}

void ModeCommand::runEditCommand (const MidiBytes& message)
{
    for (int attempt = 0; attempt < timings.modeAttempts; ++attempt)
    {
        if (hooks.linkLost())
            return;

        const auto sentAt = ReplyQueue::Clock::now();
        hooks.send (message);

        // Any system-exclusive message that came after it counts as the answer.
        if (auto answer = replies.takeNext (sentAt, sentAt + timings.replyTimeout, hooks.linkLost);
            answer.has_value() && ! answer->record.empty())
        {
            buildMidi (answer->record);
            modeReplyNumber.store (parseModeReply (answer->record));
            return;
        }

        pauseQuietly (timings.modeRetryPause);
    }

    if (hooks.shuttingDown())
        return;

    notifier.showWarning (LinkText::restart);
    hooks.dropConnection();
}

void ModeCommand::pauseQuietly (std::chrono::milliseconds duration)
{
    busy.waitUntil (BusyClaim::Clock::now() + duration, hooks.shuttingDown);
}
