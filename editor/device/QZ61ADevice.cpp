#include "QZ61ADevice.h"

#include "LinkLog.h"
#include "LinkTexts.h"
#include "PlayModeMessage.h"
#include "SysExMessages.h"

QZ61ADevice::QZ61ADevice (MidiPortLayer& portLayer, LinkNotifier& alerts, LinkTimings linkTimings)
    : timings (linkTimings),
      notifier (alerts),
      replyIntake (pump.subscribe ([this] (const MessageRecord& record) { replies.store (record); })),
      sendingJob ([this] (const MidiBytes& bytes) { ports.sendNow (bytes); },
                  [this] { return ports.isConnected(); }),
      ports (portLayer, pump, calls, timings,
             { [this] { connectionChanged(); },
               [this] { return ! busy.isHeld() && ! sendingJob.isDraining(); } }),
      keepAliveJob (busy, timings,
                    { [this] { return ! linkLost(); },
                      [this] { sendKeepAlive(); },
                      [this] { return ports.lastOutput(); },
                      [this]
                      {
                          LinkLog::write ("nothing went out for too long: the keyboard counts as disconnected");
                          ports.dropConnection();
                      } }),
      transfers (busy, replies, calls, timings,
                 { [this] (const MidiBytes& message) { Send (message); },
                   [this] { return linkLost(); },
                   [this] { return ports.connectedPortsVanished(); },
                   [this] { ports.dropConnection(); } }),
      modeCommand (busy, replies, calls, notifier, timings,
                   { [this] (const MidiBytes& message) { Send (message); },
                     [this] { return linkLost(); },
                     [this] { return lost.load(); },
                     [this] { return ports.getPortKind(); },
                     [this] { ports.dropConnection(); } })
{
}

QZ61ADevice::~QZ61ADevice()
{
    lost.store (true);
    replies.wakeAll();
    busy.wakeAll();
    sendingJob.wake();

    // Nothing arrives once the inputs are closed.
    ports.closeInputs();
    pump.close();
    calls.waitUntilNone();

    keepAliveJob.stop();

    // A transfer's last message, its Cancel among them, still reaches the keyboard.
    sendingJob.finish();
    ports.closeOutputs();
}

void QZ61ADevice::connectionChanged()
{
    replies.wakeAll();
    busy.wakeAll();
    sendingJob.wake();
}

void QZ61ADevice::connectOutput (int outputIndex)
{
    const ActiveCalls::Scope active (calls);

    if (lost.load() || ! ports.connect (outputIndex))
        return;

    StartSendingThread();
    StartActiveSense();
}

//==============================================================================
void QZ61ADevice::Send (const MidiBytes& message)
{
    const ActiveCalls::Scope active (calls);

    if (lost.load())
        return;

    if (! ports.isConnected())
    {
        notifier.showWarning (LinkText::lost);
        return;
    }

    sendingJob.enqueue (message);
}

void QZ61ADevice::StartActiveSense()
{
    if (ports.getPortKind() == LinkPorts::qz61PortKind)
        return;

    ports.noteOutputNow();
    Send (SysExMessages::keepAlive (ports.getPortKind()));
    keepAliveJob.start();
}

void QZ61ADevice::sendKeepAlive()
{
    Send (SysExMessages::keepAlive (ports.getPortKind()));
    LinkLog::write ("sended");
}

bool QZ61ADevice::waitUntilFree (std::chrono::steady_clock::time_point deadline, const std::function<bool()>& abandon)
{
    busy.waitUntil (deadline, [&] { return ! busy.isHeld() || linkLost() || abandon(); });
    return ! busy.isHeld() && ! linkLost();
}

void QZ61ADevice::sendPlayEvent (int kind, int param, int value)
{
    const ActiveCalls::Scope active (calls);

    if (! ports.isConnected())
        return;

    if (! busy.claimUnlessExchange (BusyClaim::Use::message, timings.busyClaimWait, [this] { return linkLost(); }))
    {
        LinkLog::write ("a Play Mode event was not sent: the keyboard is answering an exchange");
        return;
    }

    const OwnedClaim claim (busy, true);
    Send (playModeMessage (ports.getPortKind(), kind, param, value));
}
