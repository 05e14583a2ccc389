/*
 * Checks each message against the closed flag and the connection before handing it to the sending
 * job, which writes it through the ports.
 */
#include "Outbox.h"

#include "LinkTexts.h"

Outbox::Outbox (LinkPorts& linkPorts, LinkNotifier& alerts, ActiveCalls& activeCalls)
    : ports (linkPorts),
      notifier (alerts),
      calls (activeCalls),
      job ([this] (const MidiBytes& bytes) { ports.sendNow (bytes); },
           [this] { return ports.isConnected(); })
{
}

void Outbox::send (const MidiBytes& message)
{
    // The scope lets the link's shut-down wait for this call to return.
    const ActiveCalls::Scope active (calls);

    if (closed.load())
        return;

    if (! ports.isConnected())
    {
        notifier.showWarning (LinkText::lost);
        return;
    }

    job.enqueue (message);
}

void Outbox::close()
{
    closed.store (true);
    job.wake();
}
