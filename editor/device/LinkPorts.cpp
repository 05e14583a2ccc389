/*
 * Keeps the system's MIDI inputs and outputs as lists of shared entries, refreshed on a timer and
 * after a failed connect. It opens the keyboard as a pair: an output, plus the input whose name is
 * the output's with OUT changed to IN. portLock guards both lists and the connected identifiers,
 * and inIndex and outIndex follow the open pair through refreshes by identifier. Inputs are closed
 * outside the lock, since closing one waits for a delivery in progress. The connected flag gates
 * sendNow, and each change of it calls the connectionChanged hook.
 */
#include "LinkPorts.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace
{
    // The port kind stored for any pair whose input name lacks "QZ61_".
    constexpr int otherPortKind = 5;
}

LinkPorts::LinkPorts (MidiPortLayer& portLayer, juce::MidiInputCallback& inputCallback, ActiveCalls& activeCalls,
                      const LinkTimings& linkTimings, Hooks linkHooks)
    : ports (portLayer), input (inputCallback), calls (activeCalls), timings (linkTimings), hooks (std::move (linkHooks))
{
    // The first listing sends no change message, unlike later refreshes through refreshLists.
    refreshPortList (true);
    refreshPortList (false);
}

void LinkPorts::startRefreshing()
{
    // startTimer takes the duration's count as milliseconds.
    startTimer (static_cast<int> (timings.portRefresh.count()));
}

LinkPorts::~LinkPorts()
{
    closeInputs();
    closeOutputs();
}

void LinkPorts::closeInputs()
{
    // Set first, so a connect or a refresh that starts from now on returns at once.
    closed.store (true);
    stopTimer();

    // Closing the input waits for a delivery in progress; nothing arrives after it.
    std::vector<std::unique_ptr<MidiInputPort>> openInputs;
    {
        // The inputs are moved into openInputs, which is destroyed after the lock is let go, so
        // each close waits for its delivery without holding portLock.
        const std::lock_guard<std::mutex> guard (portLock);

        for (int i = 0; i < inputs.size(); ++i)
            if (auto closedInput = closePort (true, i))
                openInputs.push_back (std::move (closedInput));
    }
}

void LinkPorts::closeOutputs()
{
    // The owner may still hold entries: their ports close now, not with them.
    const std::lock_guard<std::mutex> guard (portLock);

    for (int i = 0; i < outputs.size(); ++i)
        closePort (false, i);

    inputs.clear();
    outputs.clear();
}

//==============================================================================
int LinkPorts::inputCount() const
{
    const std::lock_guard<std::mutex> guard (portLock);
    return inputs.size();
}

int LinkPorts::outputCount() const
{
    const std::lock_guard<std::mutex> guard (portLock);
    return outputs.size();
}

MidiDeviceListEntry::Ptr LinkPorts::portEntry (int index, bool isInput) const
{
    const std::lock_guard<std::mutex> guard (portLock);
    // ReferenceCountedArray's operator[] returns a null pointer for an index out of range.
    return (isInput ? inputs : outputs)[index];
}

juce::String LinkPorts::getConnectedOutputId() const
{
    const std::lock_guard<std::mutex> guard (portLock);
    return connectedOutputId;
}

void LinkPorts::setConnected (bool isUp)
{
    connected.store (isUp);

    if (hooks.connectionChanged != nullptr)
        hooks.connectionChanged();
}

bool LinkPorts::connect (int outputIndex)
{
    const ActiveCalls::Scope active (calls);

    if (closed.load())
        return false;

    // Disconnected before the old pair closes, so sendNow drops messages from here until the new
    // pair is up.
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

    // The old input closes here, outside the lock.
    closedInput.reset();
    std::this_thread::sleep_for (timings.connectSettle);

    juce::String chosenName;

    {
        const std::lock_guard<std::mutex> guard (portLock);

        // The lists may have changed during the settle time, so the index is checked again.
        if (closed.load() || outputIndex < 0 || outputIndex >= outputs.size())
            return false;

        chosenName = outputs[outputIndex]->portInfo.name;
    }

    if (! openPair (outputIndex))
    {
        // A failed open is retried once, after fresh lists, by the name read above. A port that
        // moved from index 3 to 2 is found by name; one that is gone yields -1, and openPair
        // refuses it.
        refreshLists();

        if (! openPair (outputNamed (chosenName)))
            return false;
    }

    setConnected (true);
    return true;
}

bool LinkPorts::openPair (int outputIndex)
{
    // Declared before the guard, so it is destroyed after the guard: an input closed on failure
    // below closes outside the lock.
    std::unique_ptr<MidiInputPort> closedInput;    // closed after the lock is let go
    const std::lock_guard<std::mutex> guard (portLock);

    if (closed.load() || outputIndex < 0 || outputIndex >= outputs.size())
        return false;

    // Every "OUT" in the output's name becomes "IN". An output named "Keyboard OUT" pairs with the
    // first input in the list named "Keyboard IN".
    const auto inputName = outputs[outputIndex]->portInfo.name.replace ("OUT", "IN");
    int inputIndex = -1;

    for (int i = 0; i < inputs.size() && inputIndex < 0; ++i)
        if (inputs[i]->portInfo.name == inputName)
            inputIndex = i;

    // Without a matching input that opens, nothing is opened.
    if (inputIndex < 0 || ! openPort (true, inputIndex))
        return false;

    if (! openPort (false, outputIndex))
    {
        closedInput = closePort (true, inputIndex);
        return false;
    }

    inIndex.store (inputIndex);
    outIndex.store (outputIndex);
    connectedOutputId = outputs[outputIndex]->portInfo.identifier;
    connectedInputId = inputs[inputIndex]->portInfo.identifier;
    portKind.store (inputName.contains ("QZ61_") ? qz61PortKind : otherPortKind);
    return true;
}

int LinkPorts::outputNamed (const juce::String& name) const
{
    const std::lock_guard<std::mutex> guard (portLock);

    for (int i = 0; i < outputs.size(); ++i)
        if (outputs[i]->portInfo.name == name)
            return i;

    return -1;
}

void LinkPorts::stopInput()
{
    const std::lock_guard<std::mutex> guard (portLock);
    const auto index = inIndex.load();

    // Stops the open input's delivery but keeps the port open.
    if (index >= 0 && index < inputs.size() && inputs[index]->openInput != nullptr)
        inputs[index]->openInput->stop();
}

void LinkPorts::timerCallback()
{
    refreshPortLists();
}

void LinkPorts::refreshPortLists()
{
    const ActiveCalls::Scope active (calls);

    if (closed.load() || (hooks.mayRefresh != nullptr && ! hooks.mayRefresh()))
        return;

    refreshLists();
}

void LinkPorts::refreshLists()
{
    const bool inputsChanged = refreshPortList (true);
    const bool outputsChanged = refreshPortList (false);

    if (inputsChanged || outputsChanged)
        sendChangeMessage();
}

bool LinkPorts::refreshPortList (bool isInput)
{
    // The system is asked outside the lock.
    const auto available = isInput ? ports.availableInputs() : ports.availableOutputs();
    std::vector<std::unique_ptr<MidiInputPort>> vanishedInputs;
    bool changed = false;

    {
        const std::lock_guard<std::mutex> guard (portLock);
        auto& list = isInput ? inputs : outputs;
        List fresh;

        for (const auto& info : available)
        {
            MidiDeviceListEntry::Ptr entry;

            // An entry already listed with the same info is kept, so its open port carries over;
            // only new devices get new entries.
            for (auto* existing : list)
                if (existing->portInfo == info)
                    entry = existing;

            fresh.add (entry != nullptr ? entry : MidiDeviceListEntry::Ptr (new MidiDeviceListEntry (info)));
        }

        for (int i = 0; i < list.size(); ++i)
        {
            if (! fresh.contains (list[i]))
            {
                // Entries no longer listed have their ports closed; inputs are collected to be
                // closed after the lock.
                if (auto vanished = closePort (isInput, i))
                    vanishedInputs.push_back (std::move (vanished));
            }
        }

        // The lists compare entry pointers, so a reordering counts as a change, as does an added
        // or removed device.
        changed = list != fresh;
        list.swapWith (fresh);
        relocateOpenPort (isInput);
    }

    return changed;
}

// The open port's index follows its identifier through every refresh; a port
// that vanished takes the connection with it.
void LinkPorts::relocateOpenPort (bool isInput)
{
    const auto& list = isInput ? inputs : outputs;
    auto& identifier = isInput ? connectedInputId : connectedOutputId;
    int found = -1;

    // An empty identifier means nothing of this direction is connected: the index becomes -1 and
    // the connection is left alone.
    for (int i = 0; i < list.size() && found < 0 && identifier.isNotEmpty(); ++i)
    {
        const auto* entry = list.getUnchecked (i).get();
        const bool open = isInput ? entry->openInput != nullptr : entry->openOutput != nullptr;

        if (open && entry->portInfo.identifier == identifier)
            found = i;
    }

    (isInput ? inIndex : outIndex).store (found);

    // setConnected runs the connectionChanged hook while the refresh still holds portLock.
    if (found < 0 && identifier.isNotEmpty())
    {
        identifier = {};
        setConnected (false);
    }
}

bool LinkPorts::openPort (bool isInput, int index)
{
    // Callers check the index against the list before calling.
    auto* entry = (isInput ? inputs : outputs)[index].get();

    if (! isInput)
    {
        entry->openOutput = ports.openOutput (entry->portInfo.identifier);
        return entry->openOutput != nullptr;
    }

    entry->openInput = ports.openInput (entry->portInfo.identifier, input);

    if (entry->openInput == nullptr)
        return false;

    // The input starts delivering only after it is stored in its entry.
    entry->openInput->start();
    return true;
}

// An input is handed back to be closed outside the port lock: closing waits
// for a delivery in progress.
std::unique_ptr<MidiInputPort> LinkPorts::closePort (bool isInput, int index)
{
    auto& list = isInput ? inputs : outputs;

    // An index of -1, as when nothing is connected, closes nothing.
    if (index < 0 || index >= list.size())
        return nullptr;

    if (! isInput)
    {
        list[index]->openOutput.reset();
        return nullptr;
    }

    auto openInput = std::move (list[index]->openInput);

    // Stopped here, under the lock; deleting it is left to the caller.
    if (openInput != nullptr)
        openInput->stop();

    return openInput;
}

bool LinkPorts::connectedPortsVanished()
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

    // Both lists are read afresh from the system, not from the cached lists. The result is false
    // when nothing is connected, and true when either connected identifier is missing.
    return outputId.isNotEmpty() && ! (listed (ports.availableOutputs(), outputId) && listed (ports.availableInputs(), inputId));
}

void LinkPorts::sendNow (const MidiBytes& bytes)
{
    if (! connected.load() || bytes.empty())
        return;

    // The timestamp is the high-resolution millisecond counter converted to seconds.
    const juce::MidiMessage message (bytes.data(), static_cast<int> (bytes.size()),
                                     juce::Time::getMillisecondCounterHiRes() * 0.001);

    const std::lock_guard<std::mutex> guard (portLock);
    const auto index = outIndex.load();

    if (index >= 0 && index < outputs.size() && outputs[index]->openOutput != nullptr)
    {
        outputs[index]->openOutput->sendMessageNow (message);
        // Only a message that actually went out stamps the output time; a dropped one stamps
        // nothing.
        noteOutputNow();
    }
}
