// The link's message pump on its own: who gets an incoming message, in which
// order, and that no delivery reaches a subscription once it has ended.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "device/MessagePump.h"

namespace
{
    juce::MidiMessage sysEx (uint8_t value)
    {
        const uint8_t bytes[] = { 0xF0, 0x07, value, 0xF7 };
        return juce::MidiMessage (bytes, static_cast<int> (sizeof (bytes)));
    }
}

TEST (MessagePump, HandsEachSysExToEverySubscriberInTheOrderTheySubscribed)
{
    MessagePump pump;
    std::vector<std::string> heard;
    auto first = pump.subscribe ([&] (const MessageRecord& r) { heard.push_back ("first " + std::to_string (r.bytes[2])); });
    auto second = pump.subscribe ([&] (const MessageRecord& r) { heard.push_back ("second " + std::to_string (r.bytes[2])); });

    pump.handleIncomingMidiMessage (nullptr, sysEx (1));
    pump.handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOn (1, 60, (uint8_t) 100));
    first.end();
    pump.handleIncomingMidiMessage (nullptr, sysEx (2));

    EXPECT_EQ (heard, (std::vector<std::string> { "first 1", "second 1", "second 2" }));
}

TEST (MessagePump, NothingIsDeliveredOnceClosedAndAHandleMayOutliveThePump)
{
    MessagePump::Subscription kept;
    int deliveries = 0;

    {
        MessagePump pump;
        kept = pump.subscribe ([&] (const MessageRecord&) { ++deliveries; });
        pump.handleIncomingMidiMessage (nullptr, sysEx (1));
        pump.close();
        pump.handleIncomingMidiMessage (nullptr, sysEx (2));
    }

    kept.end();
    EXPECT_EQ (deliveries, 1);
}

// Once end() has returned, the subscriber may go: no delivery under way
// still uses it, whatever the input thread is doing.
TEST (MessagePump, EndingASubscriptionWaitsForADeliveryUnderWay)
{
    MessagePump pump;
    std::atomic<bool> stop { false };
    std::atomic<int> delivered { 0 };

    std::thread input ([&]
    {
        while (! stop)
            pump.handleIncomingMidiMessage (nullptr, sysEx (3));
    });

    for (int round = 0; round < 200; ++round)
    {
        auto alive = std::make_unique<int> (round);
        auto subscription = pump.subscribe ([&delivered, value = alive.get()] (const MessageRecord&)
        {
            delivered += *value >= 0 ? 1 : 0;
        });

        // The first subscription waits for a delivery, up to a generous ceiling.
        const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds (10);

        while (round == 0 && delivered == 0 && std::chrono::steady_clock::now() < giveUpAt)
            std::this_thread::yield();

        subscription.end();
        alive.reset();
    }

    stop = true;
    input.join();
    EXPECT_GT (delivered.load(), 0);
}
