#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "ActiveCalls.h"
#include "BusyClaim.h"
#include "LinkTimings.h"
#include "MidiBytes.h"
#include "MidiDeviceListEntry.h"
#include "MidiPortLayer.h"

// The link's ports: both port lists, re-read every portRefresh on the message
// thread once startRefreshing() ran, one connected output and the input named
// like it, and the connection's state. Whenever a list changes, a change
// message goes to the listeners, on the message thread. Incoming messages go
// to the input callback on the port's thread. Any thread may call; the lists
// and the open ports are under one lock, and an input is always closed
// outside it (closing waits for a delivery under way). The owner calls
// closeInputs() and then closeOutputs() before it goes; the layer and the
// input callback outlive this.
class LinkPorts final : public juce::ChangeBroadcaster,
                        private juce::Timer
{
public:
    using Clock = BusyClaim::Clock;

    struct Hooks
    {
        std::function<void()> connectionChanged;    // waits that look at the connection look again
        std::function<bool()> mayRefresh;           // the lists are not re-read while this is false
    };

    // Both lists are read now.
    LinkPorts (MidiPortLayer& ports, juce::MidiInputCallback& input, ActiveCalls& calls,
               const LinkTimings& timings, Hooks hooks);
    ~LinkPorts() override;

    // The timer starts: once the owner's parts that the hooks reach are made.
    void startRefreshing();

    bool isConnected() const noexcept           { return connected.load(); }
    int inputCount() const;
    int outputCount() const;
    MidiDeviceListEntry::Ptr portEntry (int index, bool isInput) const;    // nullptr outside the list

    // Closes what is open, then opens output index and the input named like it
    // with every "OUT" replaced by "IN"; true when both opened. When they do
    // not open, both lists are read again and the output of that name is
    // tried once more: a port unplugged and plugged in again since the last
    // refresh is listed under what it was before. The link's connectOutput()
    // opens the ports through this, then starts the jobs that use them.
    bool connect (int outputIndex);
    // Closes the connected ports: the keyboard counts as gone, and every
    // wait for it ends.
    void disconnect()                           { connect (-1); }
    // The keyboard counts as gone; the ports stay open.
    void dropConnection()                       { setConnected (false); }

    int getOutIndex() const noexcept            { return outIndex.load(); }
    int getInIndex() const noexcept             { return inIndex.load(); }
    juce::String getConnectedOutputId() const;
    int getPortKind() const noexcept            { return portKind.load(); }    // 6 on a "QZ61_" port, else 5
    static constexpr int qz61PortKind = 6;

    void stopInput();

    // What the timer does every portRefresh: both lists read again, unless
    // the hooks forbid it now; listeners hear of a change.
    void refreshPortLists();

    // True when the connected ports are no longer listed by the layer (read now).
    bool connectedPortsVanished();

    // Sends at once on the connected output; nothing while not connected.
    void sendNow (const MidiBytes& bytes);
    Clock::time_point lastOutput() const        { return Clock::time_point (Clock::duration (lastOutputTicks.load())); }
    void noteOutputNow()                        { lastOutputTicks.store (Clock::now().time_since_epoch().count()); }

    // Shut-down: no more refreshes or connects, every input closed; then every output.
    void closeInputs();
    void closeOutputs();

private:
    using List = juce::ReferenceCountedArray<MidiDeviceListEntry>;

    void timerCallback() override;
    void setConnected (bool isUp);
    bool openPair (int outputIndex);
    int outputNamed (const juce::String& name) const;
    // Both lists read again; listeners hear of a change.
    void refreshLists();
    // True when the list changed.
    bool refreshPortList (bool isInput);
    void relocateOpenPort (bool isInput);
    bool openPort (bool isInput, int index);
    std::unique_ptr<MidiInputPort> closePort (bool isInput, int index);

    MidiPortLayer& ports;
    juce::MidiInputCallback& input;
    ActiveCalls& calls;
    const LinkTimings& timings;
    const Hooks hooks;

    std::atomic<bool> connected { false };
    std::atomic<bool> closed { false };
    std::atomic<int> outIndex { -1 };
    std::atomic<int> inIndex { -1 };
    std::atomic<int> portKind { 5 };
    std::atomic<Clock::rep> lastOutputTicks { 0 };

    mutable std::mutex portLock;     // the lists, their open ports and the identifiers below
    List inputs, outputs;
    juce::String connectedOutputId, connectedInputId;

    JUCE_DECLARE_NON_COPYABLE (LinkPorts)
};
