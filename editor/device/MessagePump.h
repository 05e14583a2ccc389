#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <list>
#include <memory>
#include <mutex>

#include "MessageRecord.h"

// Hands every system-exclusive message that the connected input receives to
// each subscriber, in the order they subscribed, on the MIDI input thread.
// A subscription ends when its handle goes or end() is called: once that
// returns, no delivery to it is under way or comes later. A handle may
// outlive the pump. Subscribers must not subscribe or end a subscription
// from within a delivery.
class MessagePump final : public juce::MidiInputCallback
{
public:
    using Receiver = std::function<void (const MessageRecord& record)>;

private:
    struct Receivers
    {
        std::mutex lock;      // held through each delivery
        std::list<Receiver> list;
        bool closed = false;
    };

public:
    class Subscription
    {
    public:
        Subscription() = default;
        Subscription (Subscription&& other) noexcept;
        Subscription& operator= (Subscription&& other) noexcept;
        ~Subscription()                 { end(); }

        // Ends it now; a delivery under way finishes first.
        void end();

    private:
        friend class MessagePump;
        Subscription (std::weak_ptr<Receivers> owner, std::list<Receiver>::iterator position)
            : receivers (std::move (owner)), entry (position) {}

        std::weak_ptr<Receivers> receivers;
        std::list<Receiver>::iterator entry;
    };

    [[nodiscard]] Subscription subscribe (Receiver receiver);

    // No message is delivered from here on; waits for a delivery under way.
    void close();

    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;

private:
    const std::shared_ptr<Receivers> receivers = std::make_shared<Receivers>();
};
