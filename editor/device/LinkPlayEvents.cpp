/*
 * Sends a Play Mode event under the claim, held as a message and released by OwnedClaim once the
 * event is handed to the outbox.
 */
#include "LinkPlayEvents.h"

#include "LinkLog.h"
#include "PlayModeMessage.h"

LinkPlayEvents::LinkPlayEvents (BusyClaim& claim, Outbox& linkOutbox, LinkPorts& linkPorts, ActiveCalls& activeCalls,
                                const LinkTimings& linkTimings)
    : busy (claim), outbox (linkOutbox), ports (linkPorts), calls (activeCalls), timings (linkTimings)
{
}

void LinkPlayEvents::sendPlayEvent (int kind, int param, int value)
{
    const ActiveCalls::Scope active (calls);

    if (! ports.isConnected())
        return;

    // Fails when an exchange holds the claim, the link goes down or busyClaimWait passes; each
    // case drops the event.
    if (! busy.claimUnlessExchange (BusyClaim::Use::message, timings.busyClaimWait, [this] { return outbox.linkDown(); }))
    {
        LinkLog::write ("a Play Mode event was not sent: the keyboard is answering an exchange");
        return;
    }

    const OwnedClaim claim (busy, true);
    outbox.send (playModeMessage (ports.getPortKind(), kind, param, value));
}
