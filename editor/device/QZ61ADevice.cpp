#include "QZ61ADevice.h"

QZ61ADevice::QZ61ADevice (MidiPortLayer& portLayer, LinkNotifier& alerts, LinkTimings linkTimings)
    : timings (linkTimings),
      replyIntake (pump.subscribe ([this] (const MessageRecord& record) { replies.store (record); })),
      ports (portLayer, pump, calls, timings,
             { [this] { connectionChanged(); },
               [this] { return ! busy.isHeld() && ! outbox.isDraining(); } }),
      outbox (ports, alerts, calls),
      keepAliveJob (busy, outbox, ports, timings),
      transfers (busy, replies, calls, outbox, ports, timings),
      modeCommand (busy, replies, calls, outbox, ports, alerts, timings),
      playEvents (busy, outbox, ports, calls, timings)
{
    // Once every part that the ports' hooks reach is made.
    ports.startRefreshing();
}

QZ61ADevice::~QZ61ADevice()
{
    outbox.close();
    replies.wakeAll();
    busy.wakeAll();

    // Nothing arrives once the inputs are closed.
    ports.closeInputs();
    pump.close();
    calls.waitUntilNone();

    keepAliveJob.stop();

    // A transfer's last message, its Cancel among them, still reaches the keyboard.
    outbox.finish();
    ports.closeOutputs();
}

void QZ61ADevice::connectionChanged()
{
    replies.wakeAll();
    busy.wakeAll();
    outbox.wake();
}

void QZ61ADevice::connectOutput (int outputIndex)
{
    const ActiveCalls::Scope active (calls);

    if (outbox.isClosed() || ! ports.connect (outputIndex))
        return;

    outbox.start();
    keepAliveJob.start();
}
