#include "QZ61ADevice.h"

#include <algorithm>
#include <thread>

#include "LinkLog.h"
#include "LinkTexts.h"
#include "ModeReply.h"
#include "PlayModeMessage.h"
#include "ReceiveExchange.h"
#include "SendExchange.h"
#include "SysExMessages.h"

namespace
{
    constexpr int qz61PortKind = 6;
    constexpr int otherPortKind = 5;

    ExchangeStep failure (const char* status)
    {
        ExchangeStep end;
        end.finished = true;
        end.status = status;
        return end;
    }
}

// Counts a blocking call, so that destruction can wait for it to return.
class QZ61ADevice::ActiveCall
{
public:
    explicit ActiveCall (QZ61ADevice& owner) : device (owner)
    {
        const std::lock_guard<std::mutex> guard (device.callLock);
        ++device.activeCalls;
    }

    ~ActiveCall()
    {
        const std::lock_guard<std::mutex> guard (device.callLock);

        if (--device.activeCalls == 0)
            device.callsEnded.notify_all();
    }

private:
    QZ61ADevice& device;
};

// The busy claim as one holder owns it: released once, by that holder only.
class QZ61ADevice::OwnedClaim
{
public:
    OwnedClaim (BusyClaim& claim, bool owned) : busy (claim), held (owned) {}
    ~OwnedClaim()       { release(); }

    void release()
    {
        if (std::exchange (held, false))
            busy.release();
    }

private:
    BusyClaim& busy;
    bool held;
};

//==============================================================================
QZ61ADevice::QZ61ADevice (TransCallback& owner, MidiPortLayer& portLayer, LinkNotifier& alerts, LinkTimings linkTimings)
    : callback (owner),
      ports (portLayer),
      notifier (alerts),
      timings (linkTimings),
      sendingJob ([this] (const MidiBytes& bytes) { sendNow (bytes); },
                  [this] { return connected.load(); }),
      keepAliveJob (busy, timings,
                    { [this] { return ! linkLost(); },
                      [this] { sendKeepAlive(); },
                      [this] { return Clock::time_point (Clock::duration (lastOutputTicks.load())); },
                      [this]
                      {
                          LinkLog::write ("nothing went out for too long: the keyboard counts as disconnected");
                          setConnected (false);
                      } })
{
    refreshPortList (true);
    refreshPortList (false);
    startTimer (static_cast<int> (timings.portRefresh.count()));
}

QZ61ADevice::~QZ61ADevice()
{
    lost.store (true);
    replies.wakeAll();
    busy.wakeAll();
    sendingJob.wake();
    stopTimer();

    // Closing the input waits for a delivery in progress; nothing arrives after it.
    std::vector<std::unique_ptr<MidiInputPort>> openInputs;
    {
        const std::lock_guard<std::mutex> guard (portLock);

        for (int i = 0; i < inputs.size(); ++i)
            if (auto input = closePort (true, i))
                openInputs.push_back (std::move (input));
    }
    openInputs.clear();

    {
        std::unique_lock<std::mutex> guard (callLock);
        callsEnded.wait (guard, [this] { return activeCalls == 0; });
    }

    keepAliveJob.stop();

    // A transfer's last message, its Cancel among them, still reaches the keyboard.
    sendingJob.finish();

    // The owner may still hold entries: their ports close now, not with them.
    const std::lock_guard<std::mutex> guard (portLock);

    for (int i = 0; i < outputs.size(); ++i)
        closePort (false, i);

    inputs.clear();
    outputs.clear();
}

//==============================================================================
int QZ61ADevice::inputCount() const
{
    const std::lock_guard<std::mutex> guard (portLock);
    return inputs.size();
}

int QZ61ADevice::outputCount() const
{
    const std::lock_guard<std::mutex> guard (portLock);
    return outputs.size();
}

MidiDeviceListEntry::Ptr QZ61ADevice::portEntry (int index, bool isInput) const
{
    const std::lock_guard<std::mutex> guard (portLock);
    return (isInput ? inputs : outputs)[index];
}

juce::String QZ61ADevice::getConnectedOutputId() const
{
    const std::lock_guard<std::mutex> guard (portLock);
    return connectedOutputId;
}

void QZ61ADevice::setConnected (bool isUp)
{
    connected.store (isUp);
    replies.wakeAll();
    busy.wakeAll();
    sendingJob.wake();
}

void QZ61ADevice::connectOutput (int outputIndex)
{
    const ActiveCall active (*this);

    if (lost.load())
        return;

    setConnected (false);
    std::unique_ptr<MidiInputPort> closedInput;

    {
        const std::lock_guard<std::mutex> guard (portLock);
        closedInput = closePort (true, inIndex.load());
        closePort (false, outIndex.load());
        inIndex.store (-1);
        outIndex.store (-1);
        connectedOutputId = {};
        connectedInputId = {};
    }

    closedInput.reset();
    std::this_thread::sleep_for (timings.connectSettle);

    {
        const std::lock_guard<std::mutex> guard (portLock);

        if (outputIndex < 0 || outputIndex >= outputs.size())
            return;

        const auto inputName = outputs[outputIndex]->portInfo.name.replace ("OUT", "IN");
        int inputIndex = -1;

        for (int i = 0; i < inputs.size() && inputIndex < 0; ++i)
            if (inputs[i]->portInfo.name == inputName)
                inputIndex = i;

        if (inputIndex < 0 || ! openPort (true, inputIndex))
            return;

        if (! openPort (false, outputIndex))
        {
            closedInput = closePort (true, inputIndex);
            return;
        }

        inIndex.store (inputIndex);
        outIndex.store (outputIndex);
        connectedOutputId = outputs[outputIndex]->portInfo.identifier;
        connectedInputId = inputs[inputIndex]->portInfo.identifier;
        portKind.store (inputName.contains ("QZ61_") ? qz61PortKind : otherPortKind);
    }

    setConnected (true);
    StartSendingThread();
    StartActiveSense();
}

void QZ61ADevice::stopInput()
{
    const std::lock_guard<std::mutex> guard (portLock);
    const auto index = inIndex.load();

    if (index >= 0 && index < inputs.size() && inputs[index]->openInput != nullptr)
        inputs[index]->openInput->stop();
}

void QZ61ADevice::timerCallback()
{
    const ActiveCall active (*this);

    if (! lost.load() && ! sendingJob.isDraining())
    {
        refreshPortList (true);
        refreshPortList (false);
    }
}

void QZ61ADevice::refreshPortList (bool isInput)
{
    if (busy.isHeld())
        return;

    const auto available = isInput ? ports.availableInputs() : ports.availableOutputs();
    std::vector<std::unique_ptr<MidiInputPort>> vanishedInputs;

    {
        const std::lock_guard<std::mutex> guard (portLock);
        auto& list = isInput ? inputs : outputs;
        List fresh;

        for (const auto& info : available)
        {
            MidiDeviceListEntry::Ptr entry;

            for (auto* existing : list)
                if (existing->portInfo == info)
                    entry = existing;

            fresh.add (entry != nullptr ? entry : MidiDeviceListEntry::Ptr (new MidiDeviceListEntry (info)));
        }

        for (int i = 0; i < list.size(); ++i)
        {
            if (! fresh.contains (list[i]))
            {
                if (auto input = closePort (isInput, i))
                    vanishedInputs.push_back (std::move (input));
            }
        }

        list.swapWith (fresh);
        relocateOpenPort (isInput);
    }
}

// The open port's index follows its identifier through every refresh; a port
// that vanished takes the connection with it.
void QZ61ADevice::relocateOpenPort (bool isInput)
{
    const auto& list = isInput ? inputs : outputs;
    auto& identifier = isInput ? connectedInputId : connectedOutputId;
    int found = -1;

    for (int i = 0; i < list.size() && found < 0 && identifier.isNotEmpty(); ++i)
    {
        const auto* entry = list.getUnchecked (i).get();
        const bool open = isInput ? entry->openInput != nullptr : entry->openOutput != nullptr;

        if (open && entry->portInfo.identifier == identifier)
            found = i;
    }

    (isInput ? inIndex : outIndex).store (found);

    if (found < 0 && identifier.isNotEmpty())
    {
        identifier = {};
        setConnected (false);
    }
}

bool QZ61ADevice::openPort (bool isInput, int index)
{
    auto* entry = (isInput ? inputs : outputs)[index].get();

    if (! isInput)
    {
        entry->openOutput = ports.openOutput (entry->portInfo.identifier);
        return entry->openOutput != nullptr;
    }

    entry->openInput = ports.openInput (entry->portInfo.identifier, *this);

    if (entry->openInput == nullptr)
        return false;

    entry->openInput->start();
    return true;
}

// An input is handed back to be closed outside the port lock: closing waits
// for a delivery in progress.
std::unique_ptr<MidiInputPort> QZ61ADevice::closePort (bool isInput, int index)
{
    auto& list = isInput ? inputs : outputs;

    if (index < 0 || index >= list.size())
        return nullptr;

    if (! isInput)
    {
        list[index]->openOutput.reset();
        return nullptr;
    }

    auto input = std::move (list[index]->openInput);

    if (input != nullptr)
        input->stop();

    return input;
}

//==============================================================================
void QZ61ADevice::Send (const MidiBytes& message, bool remember)
{
    const ActiveCall active (*this);

    if (lost.load())
        return;

    if (! connected.load())
    {
        notifier.showWarning (LinkText::lost);
        return;
    }

    replies.messageSent (message, remember);
    sendingJob.enqueue (message);
}

void QZ61ADevice::StartSendingThread()
{
    sendingJob.start();
}

void QZ61ADevice::StartActiveSense()
{
    if (portKind.load() == qz61PortKind)
        return;

    lastOutputTicks.store (Clock::now().time_since_epoch().count());
    Send (SysExMessages::keepAlive (portKind.load()), true);
    keepAliveJob.start();
}

void QZ61ADevice::sendKeepAlive()
{
    Send (SysExMessages::keepAlive (portKind.load()), false);
    LinkLog::write ("sended");
}

void QZ61ADevice::sendNow (const MidiBytes& bytes)
{
    if (! connected.load() || bytes.empty())
        return;

    const juce::MidiMessage message (bytes.data(), static_cast<int> (bytes.size()),
                                     juce::Time::getMillisecondCounterHiRes() * 0.001);

    const std::lock_guard<std::mutex> guard (portLock);
    const auto index = outIndex.load();

    if (index >= 0 && index < outputs.size() && outputs[index]->openOutput != nullptr)
    {
        outputs[index]->openOutput->sendMessageNow (message);
        lastOutputTicks.store (Clock::now().time_since_epoch().count());
    }
}

void QZ61ADevice::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    if (lost.load() || ! message.isSysEx())
        return;

    auto record = captureReply (message);
    replies.store (record);
    callback.incoming_CallBack (record);
}

//==============================================================================
void QZ61ADevice::sendGlobal (const uint8_t* globalBlock, int number)
{
    SendExchange exchange (BlockKind::global, globalBlock, number, false, timings.sendRetryLimit);
    runTransfer (exchange, exchange.packageCount(),
                 [this] (const ExchangeStep& end) { callback.global_push_finished_CallBack (end.status); });
}

void QZ61ADevice::sendMulti (const uint8_t* multiBlock, int number, bool current)
{
    SendExchange exchange (BlockKind::multi, multiBlock, number, current, timings.sendRetryLimit);
    runTransfer (exchange, exchange.packageCount(),
                 [this] (const ExchangeStep& end) { callback.push_CallBack (end.status); });
}

void QZ61ADevice::receiveGlobal()
{
    ReceiveExchange exchange (BlockKind::global, 0, false, timings.receiveFailureLimit);
    runTransfer (exchange, -1, [this] (const ExchangeStep& end)
    {
        callback.global_pop_finished_CallBack (end.succeeded() ? end.data.data() : nullptr, end.status);
    });
}

void QZ61ADevice::receiveMulti (int number, bool current)
{
    ReceiveExchange exchange (BlockKind::multi, number, current, timings.receiveFailureLimit);
    runTransfer (exchange, -1, [this] (const ExchangeStep& end)
    {
        callback.pop_CallBack (end.succeeded() ? end.data.data() : nullptr, end.status);
    });
}

void QZ61ADevice::requestCancel()
{
    cancelRequested.store (true);
    replies.wakeAll();
}

bool QZ61ADevice::waitUntilFree (std::chrono::steady_clock::time_point deadline, const std::function<bool()>& abandon)
{
    busy.waitUntil (deadline, [&] { return ! busy.isHeld() || linkLost() || abandon(); });
    return ! busy.isHeld() && ! linkLost();
}

void QZ61ADevice::clearPackages()
{
    const std::lock_guard<std::mutex> guard (exchangeLock);

    if (runningExchange != nullptr)
        runningExchange->clearPackages();
}

void QZ61ADevice::runTransfer (BlockExchange& exchange, int packages, const ResultReport& report)
{
    const ActiveCall active (*this);

    if (linkLost())
    {
        report (failure (LinkText::lost));
        return;
    }

    // The keep-alive or a Play Mode event holds the claim for one message only.
    const bool claimed = busy.claimWithin (timings.busyClaimWait, [this] { return linkLost(); });
    OwnedClaim claim (busy, claimed);

    if (! claimed || linkLost())
    {
        claim.release();
        report (failure (linkLost() ? LinkText::lost : LinkText::busyCancelled));
        return;
    }

    cancelRequested.store (false);

    if (packages >= 0)
        packageCount.store (packages);

    replies.clear();

    {
        const std::lock_guard<std::mutex> guard (exchangeLock);
        runningExchange = &exchange;
    }

    bool reported = false;

    try
    {
        runExchange (exchange, claim, report, reported);
    }
    catch (...)
    {
        claim.release();

        if (! reported)
            report (failure (LinkText::busyCancelled));
    }

    const std::lock_guard<std::mutex> guard (exchangeLock);

    if (runningExchange == &exchange)
        runningExchange = nullptr;
}

void QZ61ADevice::runExchange (BlockExchange& exchange, OwnedClaim& claim, const ResultReport& report, bool& reported)
{
    const auto endWith = [&] (const ExchangeStep& end)
    {
        claim.release();
        reported = true;
        report (end);
    };

    Send (exchange.start(), true);

    for (;;)
    {
        const bool answered = replies.waitForReply (timings.replyTimeout,
                                                    [this] { return linkLost() || cancelRequested.load(); });

        if (linkLost())
            return endWith (failure (LinkText::lost));

        if (cancelRequested.load())
        {
            Send (exchange.cancelMessage(), true);
            claim.release();
            reported = true;
            callback.cancel_CallBack (LinkText::cancelled);
            return;
        }

        // The port lists are not re-read while the link is busy: a keyboard
        // that stops answering is looked for at once, and when it has been
        // unplugged the transfer ends as lost instead of retrying into nothing.
        if (! answered && connectedPortsVanished())
        {
            setConnected (false);
            return endWith (failure (LinkText::lost));
        }

        const auto step = stepAfterWait (exchange, answered);

        if (step.progress >= 0)
            callback.processBarUpdate (step.progress, exchange.receiving());

        if (! step.message.empty())
            Send (step.message, true);

        if (step.finished)
            return endWith (step);
    }
}

bool QZ61ADevice::connectedPortsVanished()
{
    juce::String outputId, inputId;

    {
        const std::lock_guard<std::mutex> guard (portLock);
        outputId = connectedOutputId;
        inputId = connectedInputId;
    }

    const auto listed = [] (const juce::Array<juce::MidiDeviceInfo>& available, const juce::String& identifier)
    {
        return std::any_of (available.begin(), available.end(),
                            [&] (const juce::MidiDeviceInfo& info) { return info.identifier == identifier; });
    };

    return outputId.isNotEmpty() && ! (listed (ports.availableOutputs(), outputId) && listed (ports.availableInputs(), inputId));
}

ExchangeStep QZ61ADevice::stepAfterWait (BlockExchange& exchange, bool answered)
{
    const std::lock_guard<std::mutex> guard (exchangeLock);

    if (! answered)
        return exchange.onTimeout();

    return exchange.onAnswer (replies.take(), replies.lastSentCommand());
}

//==============================================================================
void QZ61ADevice::setDeviceMode (bool edit)
{
    const ActiveCall active (*this);
    modeReplyNumber.store (-1);
    const auto message = SysExMessages::modeCommand (edit, portKind.load());

    // The command also runs while a transfer holds the claim; it then leaves the claim to it.
    OwnedClaim claim (busy, busy.tryClaim());

    if (edit)
        runEditCommand (message);
    else
        Send (message, false);
}

void QZ61ADevice::runEditCommand (const MidiBytes& message)
{
    for (int attempt = 0; attempt < timings.modeAttempts; ++attempt)
    {
        if (linkLost())
            return;

        Send (message, false);

        if (replies.waitForReply (timings.replyTimeout, [this] { return linkLost(); }))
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

    if (lost.load())
        return;

    notifier.showWarning (LinkText::restart);
    setConnected (false);
}

void QZ61ADevice::pauseQuietly (std::chrono::milliseconds duration)
{
    busy.waitUntil (Clock::now() + duration, [this] { return lost.load(); });
}

void QZ61ADevice::sendPlayEvent (int kind, int param, int value)
{
    const ActiveCall active (*this);

    if (! connected.load())
        return;

    const OwnedClaim claim (busy, busy.tryClaim());
    Send (playModeMessage (portKind.load(), kind, param, value), false);
}
