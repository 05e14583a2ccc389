#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "BlockExchange.h"
#include "BusyClaim.h"
#include "KeepAliveJob.h"
#include "LinkNotifier.h"
#include "LinkTimings.h"
#include "MidiDeviceListEntry.h"
#include "MidiPortLayer.h"
#include "ReplyHolder.h"
#include "SendingJob.h"
#include "TransCallback.h"

// The editor's link to the keyboard: the MIDI port lists, one connected output
// and its input, the queue of outgoing messages with its sending job, the
// keep-alive and its watchdog, the block transfers, the mode command and the
// Play Mode events. It reports through TransCallback and shows its own alerts
// through the notifier.
class QZ61ADevice final : public juce::MidiInputCallback,
                          private juce::Timer
{
public:
    QZ61ADevice (TransCallback& callback, MidiPortLayer& ports, LinkNotifier& notifier, LinkTimings timings = {});

    // Ends every job and waits for a call still running on another thread
    // (a transfer, a mode command, a connect, a send) to return, then closes the ports.
    ~QZ61ADevice() override;

    //==============================================================================
    // Ports and connection

    bool isConnected() const noexcept           { return connected.load(); }
    int inputCount() const;
    int outputCount() const;
    MidiDeviceListEntry::Ptr portEntry (int index, bool isInput) const;    // nullptr outside the list

    // Closes what is open, then opens output index and the input named like it
    // with every "OUT" replaced by "IN". The outcome is isConnected().
    void connectOutput (int outputIndex);

    int getOutIndex() const noexcept            { return outIndex.load(); }
    int getInIndex() const noexcept             { return inIndex.load(); }
    juce::String getConnectedOutputId() const;
    int getPortKind() const noexcept            { return portKind.load(); }    // 6 on a "QZ61_" port, else 5

    void stopInput();

    // Every 500 ms on the message thread: re-reads both port lists unless the
    // sending job is draining its queue.
    void timerCallback() override;

    //==============================================================================
    // Outgoing messages

    // Queues one message; with remember it becomes the message replies are
    // matched against. While not connected: the "Device is lost." warning instead.
    void Send (const MidiBytes& message, bool remember);

    void StartSendingThread();
    void StartActiveSense();      // one keep-alive now, then the keep-alive job (not on a "QZ61_" port)
    bool isSendingBusy() const noexcept         { return sendingJob.isDraining(); }

    //==============================================================================
    // Block transfers. Each blocks its caller until the exchange has ended and
    // reports its outcome through TransCallback on the caller's thread, always.

    void sendGlobal (const uint8_t* globalBlock, int number);
    void sendMulti (const uint8_t* multiBlock, int number, bool current);
    void receiveGlobal();
    void receiveMulti (int number, bool current);

    // The running transfer sends Cancel and reports cancel_CallBack at once.
    void requestCancel();
    bool isCancelRequested() const noexcept     { return cancelRequested.load(); }
    void clearCancelRequest() noexcept          { cancelRequested.store (false); }

    // Set from a transfer's start to its end (and for a mode command, a Play
    // Mode event or a keep-alive). The transfers release it themselves.
    bool isBusy() const noexcept                { return busy.isHeld(); }

    // Waits until nothing holds the claim, at most until the deadline and
    // not once the link is down or abandon() holds; true when it is free.
    bool waitUntilFree (std::chrono::steady_clock::time_point deadline, const std::function<bool()>& abandon);
    // Wakes such waits, to look at abandon() again.
    void wakeWaiters()                          { busy.wakeAll(); }

    double getPackageCount() const noexcept     { return packageCount.load(); }    // the send progress divisor
    void clearPackages();

    //==============================================================================
    // Mode command and Play Mode events

    // "EDIT" (blocking, up to 11 attempts; the answer names the keyboard's
    // current multi) or "PLAY" (sent once, unanswered).
    void setDeviceMode (bool edit);
    int getModeReplyNumber() const noexcept     { return modeReplyNumber.load(); }

    // One Play Mode message; nothing while not connected.
    void sendPlayEvent (int kind, int param, int value);

    //==============================================================================
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;

private:
    using List = juce::ReferenceCountedArray<MidiDeviceListEntry>;
    using Clock = BusyClaim::Clock;
    using ResultReport = std::function<void (const ExchangeStep&)>;
    class ActiveCall;
    class OwnedClaim;

    void runTransfer (BlockExchange& exchange, int packages, const ResultReport& report);
    void runExchange (BlockExchange& exchange, OwnedClaim& claim, const ResultReport& report, bool& reported);
    ExchangeStep stepAfterWait (BlockExchange& exchange, bool answered);
    void runEditCommand (const MidiBytes& message);
    bool linkLost() const noexcept              { return lost.load() || ! connected.load(); }
    bool connectedPortsVanished();
    void setConnected (bool isUp);
    void pauseQuietly (std::chrono::milliseconds duration);

    void refreshPortList (bool isInput);
    void relocateOpenPort (bool isInput);
    bool openPort (bool isInput, int index);
    std::unique_ptr<MidiInputPort> closePort (bool isInput, int index);
    void sendNow (const MidiBytes& bytes);
    void sendKeepAlive();

    TransCallback& callback;
    MidiPortLayer& ports;
    LinkNotifier& notifier;
    const LinkTimings timings;

    std::atomic<bool> connected { false };
    std::atomic<bool> lost { false };
    std::atomic<bool> cancelRequested { false };
    std::atomic<int> modeReplyNumber { -1 };
    std::atomic<int> outIndex { -1 };
    std::atomic<int> inIndex { -1 };
    std::atomic<int> portKind { 5 };
    std::atomic<int> packageCount { 100 };
    std::atomic<Clock::rep> lastOutputTicks { 0 };

    BusyClaim busy;
    ReplyHolder replies;

    mutable std::mutex portLock;     // the lists, their open ports and the identifiers below
    List inputs, outputs;
    juce::String connectedOutputId, connectedInputId;

    std::mutex exchangeLock;                 // the running exchange, between its steps and clearPackages
    BlockExchange* runningExchange = nullptr;

    std::mutex callLock;
    std::condition_variable callsEnded;
    int activeCalls = 0;

    SendingJob sendingJob;
    KeepAliveJob keepAliveJob;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QZ61ADevice)
};
