#include "ModeCommand.h"

#include "LinkTexts.h"
#include "ModeReply.h"
#include "SysExMessages.h"

ModeCommand::ModeCommand (BusyClaim& claim, ReplyHolder& replyHolder, ActiveCalls& activeCalls, LinkNotifier& alerts,
                          const LinkTimings& linkTimings, Hooks linkHooks)
    : busy (claim), replies (replyHolder), calls (activeCalls), notifier (alerts), timings (linkTimings),
      hooks (std::move (linkHooks))
{
}

void ModeCommand::setDeviceMode (bool edit)
{
    const ActiveCalls::Scope active (calls);
    modeReplyNumber.store (-1);
    const auto message = SysExMessages::modeCommand (edit, hooks.portKind());

    // The command also runs while a transfer holds the claim; it then leaves the claim to it.
    const OwnedClaim claim (busy, busy.tryClaim());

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

        hooks.send (message);

        if (replies.waitForReply (timings.replyTimeout, hooks.linkLost))
        {
            // Any system-exclusive message counts as the answer.
            auto answer = replies.current();

            if (! answer.empty())
            {
                buildMidi (answer);
                modeReplyNumber.store (parseModeReply (answer));
                return;
            }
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
