#pragma once

#include <atomic>

#include "ActiveCalls.h"
#include "LinkNotifier.h"
#include "LinkPorts.h"
#include "MidiBytes.h"
#include "SendingJob.h"

// The link's one way out. Every message its parts send (a transfer's, the
// mode command's, a keep-alive, a Play Mode event) is queued here behind
// those before it, and the sending job hands the queue to the connected
// output in that order. While the keyboard is not connected a message brings
// the "Device is lost." warning instead; once closed, nothing more is taken.
//
// It takes no claim and keeps nothing out: a message sent while an exchange
// waits for its answer would go out beside it, so the senders hold the
// link's claim, whose rule says what may go out then (BusyClaim).
//
// Any thread. The ports, the notifier and the calls belong to the link,
// which outlives this.
class Outbox
{
public:
    Outbox (LinkPorts& ports, LinkNotifier& notifier, ActiveCalls& calls);

    // Queues one message; it goes out at once on this thread when nothing
    // is queued before it.
    void send (const MidiBytes& message);

    bool isClosed() const noexcept      { return closed.load(); }
    // Closed, or the keyboard not connected: what is sent now goes nowhere.
    bool linkDown() const noexcept      { return isClosed() || ! ports.isConnected(); }
    // The sending job is handing queued messages to the output.
    bool isDraining() const noexcept    { return job.isDraining(); }

    // After a connect: the sending job (re)starts.
    void start()                        { job.start(); }
    // The connection changed: queued messages look again whether they may go.
    void wake()                         { job.wake(); }

    // Shut-down, in two steps: close() takes nothing more from here on;
    // finish() sends what is queued, if it can go now, and ends the job.
    void close();
    void finish()                       { job.finish(); }

private:
    LinkPorts& ports;
    LinkNotifier& notifier;
    ActiveCalls& calls;

    std::atomic<bool> closed { false };
    SendingJob job;

    JUCE_DECLARE_NON_COPYABLE (Outbox)
};
