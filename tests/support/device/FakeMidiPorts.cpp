/*
 * Fake port layer whose port lists, refusals, peers, open-port registry, sent log and delivery
 * heap all sit under one mutex. Opened ports register themselves and unregister in their
 * destructors. Bytes sent through an Output are logged, then passed to that output's peer with the
 * lock released. Bytes for inputs go into a heap ordered by due time, then by arrival. A thread
 * started in the constructor drains the heap and calls a started input's callback with the lock
 * released. `delivering` and the condition variable `changed` let stop() wait until a callback in
 * flight on that input has returned.
 */
#include "FakeMidiPorts.h"

#include <algorithm>

class FakeMidiPorts::Input final : public MidiInputPort
{
public:
    Input (FakeMidiPorts& owner, const juce::String& id, juce::MidiInputCallback& target)
        : ports (owner), identifier (id), callback (target) {}

    // closed() stops the input before unregistering it. After this destructor, no delivery can
    // reach the callback.
    ~Input() override    { ports.closed (*this); }

    void start() override
    {
        const std::lock_guard<std::mutex> guard (ports.lock);
        started = true;
    }

    void stop() override
    {
        std::unique_lock<std::mutex> guard (ports.lock);
        started = false;

        // The wait is skipped on the delivery thread, because a callback that stops its own input
        // would otherwise wait for itself forever.
        if (std::this_thread::get_id() != ports.deliveryThread.get_id())
            ports.changed.wait (guard, [this] { return ports.delivering != this; });
    }

    FakeMidiPorts& ports;
    const juce::String identifier;
    juce::MidiInputCallback& callback;
    bool started = false;      // guarded by the owner's lock
};

class FakeMidiPorts::Output final : public MidiOutputPort
{
public:
    Output (FakeMidiPorts& owner, const juce::String& id) : ports (owner), identifier (id) {}

    ~Output() override
    {
        const std::lock_guard<std::mutex> guard (ports.lock);
        // openOutputs is a multiset. Erasing one iterator drops only this Output's entry, so a
        // second Output opened on the same identifier still counts as open.
        ports.openOutputs.erase (ports.openOutputs.find (identifier));
    }

    void sendMessageNow (const juce::MidiMessage& message) override    { ports.sent (identifier, message); }

    FakeMidiPorts& ports;
    const juce::String identifier;
};

//==============================================================================
FakeMidiPorts::FakeMidiPorts()
{
    deliveryThread = std::thread ([this] { runDeliveries(); });
}

FakeMidiPorts::~FakeMidiPorts()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        // ending is set under the lock so the delivery thread sees it on its next check.
        // notify_all wakes the thread whether it waits for work or for a due time. Deliveries
        // still pending are dropped.
        ending = true;
    }

    changed.notify_all();
    deliveryThread.join();
}

void FakeMidiPorts::addInput (const juce::String& name, const juce::String& identifier)
{
    const std::lock_guard<std::mutex> guard (lock);
    // With no identifier given, addInput("X") lists a port with name X and identifier X.
    inputs.add ({ name, identifier.isEmpty() ? name : identifier });
}

void FakeMidiPorts::addOutput (const juce::String& name, const juce::String& identifier)
{
    const std::lock_guard<std::mutex> guard (lock);
    outputs.add ({ name, identifier.isEmpty() ? name : identifier });
}

void FakeMidiPorts::removeInput (const juce::String& identifier)
{
    const std::lock_guard<std::mutex> guard (lock);
    // Only the listing goes. Ports already open stay open, but openInput refuses the identifier
    // afterwards.
    inputs.removeIf ([&] (const juce::MidiDeviceInfo& info) { return info.identifier == identifier; });
}

void FakeMidiPorts::removeOutput (const juce::String& identifier)
{
    const std::lock_guard<std::mutex> guard (lock);
    outputs.removeIf ([&] (const juce::MidiDeviceInfo& info) { return info.identifier == identifier; });
}

void FakeMidiPorts::reorder (juce::Array<juce::MidiDeviceInfo>& list, const juce::StringArray& identifiers)
{
    juce::Array<juce::MidiDeviceInfo> ordered;

    // The outer loop runs over identifiers, so the result follows their order. For example, list
    // [A, B, C] with identifiers [C, A] becomes [C, A]: ports left unnamed are dropped.
    for (const auto& id : identifiers)
        for (const auto& info : list)
            if (info.identifier == id)
                ordered.add (info);

    list = ordered;
}

void FakeMidiPorts::reorderInputs (const juce::StringArray& identifiers)
{
    const std::lock_guard<std::mutex> guard (lock);
    reorder (inputs, identifiers);
}

void FakeMidiPorts::reorderOutputs (const juce::StringArray& identifiers)
{
    const std::lock_guard<std::mutex> guard (lock);
    reorder (outputs, identifiers);
}

void FakeMidiPorts::refuseToOpen (const juce::String& identifier)
{
    const std::lock_guard<std::mutex> guard (lock);
    // Checked only by openInput and openOutput, so ports already open are unaffected.
    refused.insert (identifier);
}

void FakeMidiPorts::attachPeer (const juce::String& outputId, Peer peer)
{
    const std::lock_guard<std::mutex> guard (lock);
    // Replaces any peer already attached to this output.
    peers[outputId] = std::move (peer);
}

void FakeMidiPorts::detachPeer (const juce::String& outputId)
{
    const std::lock_guard<std::mutex> guard (lock);
    peers.erase (outputId);
}

void FakeMidiPorts::deliver (const juce::String& inputId, MidiBytes bytes, std::chrono::milliseconds delay)
{
    deliverAt (inputId, std::move (bytes), Clock::now() + delay);
}

void FakeMidiPorts::deliverAt (const juce::String& inputId, MidiBytes bytes, Clock::time_point due)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        // nextOrder breaks ties between equal due times. std::greater<> makes this a min-heap, so
        // front() is the earliest delivery.
        pending.push_back ({ due, nextOrder++, inputId, std::move (bytes) });
        std::push_heap (pending.begin(), pending.end(), std::greater<>());
    }

    // Wakes the delivery thread even when it is waiting for a later due time, so it re-reads the
    // front.
    changed.notify_all();
}

std::vector<FakeMidiPorts::SentMessage> FakeMidiPorts::sentMessages() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return sentLog;
}

bool FakeMidiPorts::isInputOpen (const juce::String& identifier) const
{
    const std::lock_guard<std::mutex> guard (lock);
    // Matches by identifier, so an input opened twice counts as open until both copies are closed.
    return std::any_of (openInputs.begin(), openInputs.end(), [&] (const Input* in) { return in->identifier == identifier; });
}

bool FakeMidiPorts::isOutputOpen (const juce::String& identifier) const
{
    const std::lock_guard<std::mutex> guard (lock);
    return openOutputs.count (identifier) > 0;
}

int FakeMidiPorts::openPortCount() const
{
    const std::lock_guard<std::mutex> guard (lock);
    // Counts every open instance; the same output opened twice counts 2.
    return static_cast<int> (openInputs.size() + openOutputs.size());
}

juce::Array<juce::MidiDeviceInfo> FakeMidiPorts::availableInputs()
{
    const std::lock_guard<std::mutex> guard (lock);
    return inputs;
}

juce::Array<juce::MidiDeviceInfo> FakeMidiPorts::availableOutputs()
{
    const std::lock_guard<std::mutex> guard (lock);
    return outputs;
}

std::unique_ptr<MidiInputPort> FakeMidiPorts::openInput (const juce::String& identifier, juce::MidiInputCallback& callback)
{
    const std::lock_guard<std::mutex> guard (lock);
    const bool listed = std::any_of (inputs.begin(), inputs.end(), [&] (const auto& info) { return info.identifier == identifier; });

    if (! listed || refused.count (identifier) > 0)
        return nullptr;

    auto input = std::make_unique<Input> (*this, identifier, callback);
    // A raw pointer is registered; the Input's destructor removes it through closed().
    openInputs.push_back (input.get());
    return input;
}

std::unique_ptr<MidiOutputPort> FakeMidiPorts::openOutput (const juce::String& identifier)
{
    const std::lock_guard<std::mutex> guard (lock);
    const bool listed = std::any_of (outputs.begin(), outputs.end(), [&] (const auto& info) { return info.identifier == identifier; });

    if (! listed || refused.count (identifier) > 0)
        return nullptr;

    openOutputs.insert (identifier);
    return std::make_unique<Output> (*this, identifier);
}

void FakeMidiPorts::closed (Input& input)
{
    // stop() takes the non-recursive lock itself and may wait on changed, so it must run before
    // the lock is taken here.
    input.stop();
    const std::lock_guard<std::mutex> guard (lock);
    openInputs.erase (std::remove (openInputs.begin(), openInputs.end(), &input), openInputs.end());
}

void FakeMidiPorts::sent (const juce::String& outputId, const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    MidiBytes bytes (data, data + message.getRawDataSize());
    Peer peer;

    {
        const std::lock_guard<std::mutex> guard (lock);
        // Every send is logged, even on an output with no peer or one no longer listed.
        sentLog.push_back ({ outputId, bytes, Clock::now() });

        const bool listed = std::any_of (outputs.begin(), outputs.end(), [&] (const auto& info) { return info.identifier == outputId; });
        const auto found = peers.find (outputId);

        // A removed output still logs, but its peer no longer receives the bytes.
        if (listed && found != peers.end())
            peer = found->second;
    }

    // The peer is called on the sender's thread with the lock released. It may therefore call
    // deliver() or other locking methods without deadlock.
    if (peer)
        peer (bytes);
}

void FakeMidiPorts::runDeliveries()
{
    std::unique_lock<std::mutex> guard (lock);

    for (;;)
    {
        if (ending)
            return;

        if (pending.empty())
        {
            // Nothing is queued; deliverAt or the destructor wakes the thread.
            changed.wait (guard);
            continue;
        }

        if (const auto due = pending.front().due; Clock::now() < due)
        {
            // Sleeps until the earliest due time. An earlier delivery added meanwhile notifies,
            // and the loop re-reads the front.
            changed.wait_until (guard, due);
            continue;
        }

        // pop_heap moves the earliest delivery to the back, where it is taken.
        std::pop_heap (pending.begin(), pending.end(), std::greater<>());
        auto delivery = std::move (pending.back());
        pending.pop_back();

        const auto target = std::find_if (openInputs.begin(), openInputs.end(),
                                          [&] (const Input* in) { return in->identifier == delivery.inputId && in->started; });

        // A delivery is dropped, not retried, when no started open input has its identifier or
        // when its bytes are empty.
        if (target == openInputs.end() || delivery.bytes.empty())
            continue;

        auto* input = *target;
        // delivering is published before unlocking, so stop() on this input waits for the callback
        // to return.
        delivering = input;
        guard.unlock();

        const juce::MidiMessage message (delivery.bytes.data(), static_cast<int> (delivery.bytes.size()),
                                         juce::Time::getMillisecondCounterHiRes() * 0.001);
        input->callback.handleIncomingMidiMessage (nullptr, message);

        guard.lock();
        delivering = nullptr;
        // Wakes any stop() waiting for this callback to finish.
        changed.notify_all();
    }
}
