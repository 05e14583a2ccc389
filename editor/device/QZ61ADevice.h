#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include "ActiveCalls.h"
#include "BlockTransfers.h"
#include "BusyClaim.h"
#include "KeepAliveJob.h"
#include "LinkNotifier.h"
#include "LinkPlayEvents.h"
#include "LinkPorts.h"
#include "LinkTimings.h"
#include "MessagePump.h"
#include "MidiPortLayer.h"
#include "ModeCommand.h"
#include "Outbox.h"
#include "ReplyQueue.h"

// The editor's link to the keyboard. It owns and connects its parts: the
// ports and the connection (LinkPorts), the one way out for every message
// (Outbox, with its sending job), the claim that keeps other messages out of
// an exchange (BusyClaim), the keep-alive and its watchdog (KeepAliveJob),
// the message pump that hands each incoming message to its subscribers
// (MessagePump), the block transfers (BlockTransfers), the mode command
// (ModeCommand) and the Play Mode events (LinkPlayEvents).
//
// Callers take the part they use, by reference; the link outlives every such
// reference. Its own operation is the connect, which starts the jobs of
// several parts. Any thread may call; the transfers and the mode command
// block their caller. It shows its own alerts through the notifier.
class QZ61ADevice final
{
public:
    QZ61ADevice (MidiPortLayer& ports, LinkNotifier& notifier, LinkTimings timings = {});

    // Ends every job and waits for a call still running on another thread
    // (a transfer, a mode command, a connect, a send) to return, then closes the ports.
    ~QZ61ADevice();

    // Closes what is open, then opens output index and the input named like it
    // with every "OUT" replaced by "IN"; once connected, the sending job and
    // the keep-alive start. The outcome is getPorts().isConnected().
    void connectOutput (int outputIndex);

    LinkPorts& getPorts() noexcept                      { return ports; }
    Outbox& getOutbox() noexcept                        { return outbox; }
    // Held from a transfer's start to its end, and for a mode command, a
    // Play Mode event or a keep-alive; only the link's parts claim it.
    const BusyClaim& getClaim() const noexcept          { return busy; }
    MessagePump& getMessagePump() noexcept              { return pump; }
    BlockTransfers& getTransfers() noexcept             { return transfers; }
    ModeCommand& getModeCommand() noexcept              { return modeCommand; }
    LinkPlayEvents& getPlayEvents() noexcept            { return playEvents; }

private:
    void connectionChanged();

    const LinkTimings timings;

    ActiveCalls calls;
    BusyClaim busy;
    ReplyQueue replies;
    MessagePump pump;
    MessagePump::Subscription replyIntake;

    LinkPorts ports;
    Outbox outbox;
    KeepAliveJob keepAliveJob;
    BlockTransfers transfers;
    ModeCommand modeCommand;
    LinkPlayEvents playEvents;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QZ61ADevice)
};
