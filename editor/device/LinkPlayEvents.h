#pragma once

#include <juce_core/juce_core.h>

#include "ActiveCalls.h"
#include "BusyClaim.h"
#include "LinkPorts.h"
#include "LinkTimings.h"
#include "Outbox.h"
#include "PlayEvents.h"

// The link's Play Mode events. Each is sent under the link's claim, held as a
// message (a keep-alive or another event going out first is waited for, at
// most busyClaimWait, else the event is dropped), and goes out on its
// caller's thread when nothing is queued before it. While a transfer or the
// mode command waits for the keyboard's answers the event is dropped, not
// kept for later: those answers are the exchange's. Nothing goes out while
// the keyboard is not connected. Any thread; the claim, the outbox, the ports
// and the timings belong to the link, which outlives this.
class LinkPlayEvents final : public PlayEvents
{
public:
    LinkPlayEvents (BusyClaim& busy, Outbox& outbox, LinkPorts& ports, ActiveCalls& calls, const LinkTimings& timings);

    void sendPlayEvent (int kind, int param, int value) override;
    bool isConnected() const override       { return ports.isConnected(); }

private:
    BusyClaim& busy;
    Outbox& outbox;
    LinkPorts& ports;
    ActiveCalls& calls;
    const LinkTimings& timings;

    JUCE_DECLARE_NON_COPYABLE (LinkPlayEvents)
};
