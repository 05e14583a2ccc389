#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <functional>

#include "ActiveCalls.h"
#include "BlockTransfers.h"
#include "BusyClaim.h"
#include "KeepAliveJob.h"
#include "LinkNotifier.h"
#include "LinkPorts.h"
#include "LinkTimings.h"
#include "MessagePump.h"
#include "MidiPortLayer.h"
#include "ModeCommand.h"
#include "ReplyQueue.h"
#include "SendingJob.h"

// The editor's link to the keyboard. It owns and connects its parts: the
// ports and the connection (LinkPorts), the queue of outgoing messages
// (SendingJob), the keep-alive and its watchdog (KeepAliveJob), the message
// pump that hands each incoming message to its subscribers (MessagePump),
// the block transfers (BlockTransfers) and the mode command (ModeCommand).
// Callers may take the part they need by reference; the link outlives every
// such reference. Any thread may call; the transfers and the mode command
// block their caller. It shows its own alerts through the notifier.
class QZ61ADevice final
{
public:
    QZ61ADevice (MidiPortLayer& ports, LinkNotifier& notifier, LinkTimings timings = {});

    // Ends every job and waits for a call still running on another thread
    // (a transfer, a mode command, a connect, a send) to return, then closes the ports.
    ~QZ61ADevice();

    LinkPorts& getPorts() noexcept                      { return ports; }
    BlockTransfers& getTransfers() noexcept             { return transfers; }
    MessagePump& getMessagePump() noexcept              { return pump; }
    ModeCommand& getModeCommand() noexcept              { return modeCommand; }

    //==============================================================================
    // Ports and connection

    bool isConnected() const noexcept                   { return ports.isConnected(); }
    int inputCount() const                              { return ports.inputCount(); }
    int outputCount() const                             { return ports.outputCount(); }
    MidiDeviceListEntry::Ptr portEntry (int index, bool isInput) const  { return ports.portEntry (index, isInput); }

    // Closes what is open, then opens output index and the input named like it
    // with every "OUT" replaced by "IN"; once connected, the sending job and
    // the keep-alive start. The outcome is isConnected().
    void connectOutput (int outputIndex);

    int getOutIndex() const noexcept                    { return ports.getOutIndex(); }
    int getInIndex() const noexcept                     { return ports.getInIndex(); }
    juce::String getConnectedOutputId() const           { return ports.getConnectedOutputId(); }
    int getPortKind() const noexcept                    { return ports.getPortKind(); }
    void stopInput()                                    { ports.stopInput(); }

    //==============================================================================
    // Outgoing messages

    // Queues one message. While not connected: the "Device is lost." warning
    // instead. It takes no claim: the link's own senders claim the link first.
    void Send (const MidiBytes& message);

    void StartSendingThread()                           { sendingJob.start(); }
    void StartActiveSense();      // one keep-alive now, then the keep-alive job (not on a "QZ61_" port)
    bool isSendingBusy() const noexcept                 { return sendingJob.isDraining(); }

    //==============================================================================
    // Incoming messages: each system-exclusive message, on the MIDI input thread.
    [[nodiscard]] MessagePump::Subscription subscribe (MessagePump::Receiver receiver)   { return pump.subscribe (std::move (receiver)); }

    //==============================================================================
    // Block transfers: each blocks its caller until the exchange has ended and
    // returns how it ended; progress reaches the outlet on the caller's thread.

    TransferOutcome sendGlobal (const uint8_t* globalBlock, int number, const TransferProgress& progress = {})
        { return transfers.sendGlobal (globalBlock, number, progress); }
    TransferOutcome sendMulti (const uint8_t* multiBlock, int number, bool current, const TransferProgress& progress = {})
        { return transfers.sendMulti (multiBlock, number, current, progress); }
    TransferOutcome receiveGlobal (const TransferProgress& progress = {})
        { return transfers.receiveGlobal (progress); }
    TransferOutcome receiveMulti (int number, bool current, const TransferProgress& progress = {})
        { return transfers.receiveMulti (number, current, progress); }

    // The running transfer sends Cancel and returns cancelled at once.
    void requestCancel()                                { transfers.requestCancel(); }
    bool isCancelRequested() const noexcept             { return transfers.isCancelRequested(); }
    void clearCancelRequest() noexcept                  { transfers.clearCancelRequest(); }
    double getPackageCount() const noexcept             { return transfers.getPackageCount(); }
    void clearPackages()                                { transfers.clearPackages(); }

    // Set from a transfer's start to its end (and for a mode command, a Play
    // Mode event or a keep-alive).
    bool isBusy() const noexcept                        { return busy.isHeld(); }

    // Waits until nothing holds the claim, at most until the deadline and
    // not once the link is down or abandon() holds; true when it is free.
    bool waitUntilFree (std::chrono::steady_clock::time_point deadline, const std::function<bool()>& abandon);
    // Wakes such waits, to look at abandon() again.
    void wakeWaiters()                                  { busy.wakeAll(); }

    //==============================================================================
    // Mode command and Play Mode events

    // "EDIT" (blocking, up to 11 attempts; the answer names the keyboard's
    // current multi) or "PLAY" (sent once, unanswered).
    void setDeviceMode (bool edit)                      { modeCommand.setDeviceMode (edit); }
    int getModeReplyNumber() const noexcept             { return modeCommand.getModeReplyNumber(); }

    // One Play Mode message; nothing while not connected, nor while a
    // transfer or a mode command waits for the keyboard's answers (a
    // keep-alive or another event going out is waited for).
    void sendPlayEvent (int kind, int param, int value);

private:
    bool linkLost() const noexcept                      { return lost.load() || ! ports.isConnected(); }
    void connectionChanged();
    void sendKeepAlive();

    const LinkTimings timings;
    LinkNotifier& notifier;

    std::atomic<bool> lost { false };      // shutting down
    ActiveCalls calls;
    BusyClaim busy;
    ReplyQueue replies;
    MessagePump pump;
    MessagePump::Subscription replyIntake;

    SendingJob sendingJob;
    LinkPorts ports;
    KeepAliveJob keepAliveJob;
    BlockTransfers transfers;
    ModeCommand modeCommand;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QZ61ADevice)
};
