#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "device/MidiPortLayer.h"
#include "device/MidiBytes.h"

// A port layer with named ports that can appear, vanish, reorder and refuse to
// open. Every message sent to an output is recorded with a time stamp and
// handed to that output's peer on the sender's thread; bytes for an input are
// delivered on a thread of the fake's own, in order, once the input is started.
class FakeMidiPorts final : public MidiPortLayer
{
public:
    using Clock = std::chrono::steady_clock;
    using Peer = std::function<void (const MidiBytes&)>;

    struct SentMessage
    {
        juce::String outputId;
        MidiBytes bytes;
        Clock::time_point time;
    };

    FakeMidiPorts();
    ~FakeMidiPorts() override;

    // The identifier is the name when none is given.
    void addInput (const juce::String& name, const juce::String& identifier = {});
    void addOutput (const juce::String& name, const juce::String& identifier = {});
    void removeInput (const juce::String& identifier);
    void removeOutput (const juce::String& identifier);
    void reorderInputs (const juce::StringArray& identifiers);
    void reorderOutputs (const juce::StringArray& identifiers);
    void refuseToOpen (const juce::String& identifier);

    void attachPeer (const juce::String& outputId, Peer peer);
    void detachPeer (const juce::String& outputId);

    void deliver (const juce::String& inputId, MidiBytes bytes, std::chrono::milliseconds delay = {});
    // In the order of due times; those due at the same time in the order given.
    void deliverAt (const juce::String& inputId, MidiBytes bytes, Clock::time_point due);

    std::vector<SentMessage> sentMessages() const;
    bool isInputOpen (const juce::String& identifier) const;
    bool isOutputOpen (const juce::String& identifier) const;
    int openPortCount() const;

    // MidiPortLayer
    juce::Array<juce::MidiDeviceInfo> availableInputs() override;
    juce::Array<juce::MidiDeviceInfo> availableOutputs() override;
    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback& callback) override;
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override;

private:
    class Input;
    class Output;

    struct Delivery
    {
        Clock::time_point due;
        uint64_t order;
        juce::String inputId;
        MidiBytes bytes;

        bool operator> (const Delivery& other) const    { return std::tie (due, order) > std::tie (other.due, other.order); }
    };

    void runDeliveries();
    void sent (const juce::String& outputId, const juce::MidiMessage& message);
    void closed (Input& input);
    static void reorder (juce::Array<juce::MidiDeviceInfo>& list, const juce::StringArray& identifiers);

    mutable std::mutex lock;
    std::condition_variable changed;
    juce::Array<juce::MidiDeviceInfo> inputs, outputs;
    std::set<juce::String> refused;
    std::map<juce::String, Peer> peers;
    std::vector<Input*> openInputs;
    std::multiset<juce::String> openOutputs;
    std::vector<SentMessage> sentLog;
    std::vector<Delivery> pending;       // a heap ordered by due time, then by order of arrival
    uint64_t nextOrder = 0;
    Input* delivering = nullptr;
    bool ending = false;
    std::thread deliveryThread;
};
