/*
 * Runs PlayEventSender against a recording keyboard and two atomic flags for play mode and
 * connection, and checks what it sends from its own thread. Changes go in through controlChanged,
 * pitchXChanged and pitchYChanged, and the sender delivers them through the send function. It
 * holds changes outside play mode until woken, ends its thread once the link reads disconnected,
 * and can be started again or stopped more than once. Results are awaited with pollUntil because
 * sends happen on the sender's thread.
 */
#include <gtest/gtest.h>

#include "shell/surface/PlayEventSender.h"
#include "support/PollUntil.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace
{
    // What the keyboard would receive.
    struct Keyboard
    {
        // Guards events, since the sender's thread appends to it while the test reads.
        std::mutex lock;
        std::vector<PlayModeEvent> events;

        PlayEventSender::SendFunction sender()
        {
            return [this] (int kind, int param, int value)
            {
                std::lock_guard<std::mutex> guard (lock);
                events.push_back ({ kind, param, value });
            };
        }

        // Returns a copy taken under the lock, so callers can iterate without holding it.
        std::vector<PlayModeEvent> received()
        {
            std::lock_guard<std::mutex> guard (lock);
            return events;
        }

        bool holds (int param, int value)
        {
            for (const auto& e : received())
                if (e.param == param && e.value == value)
                    return true;
            return false;
        }
    };

    // Atomics because the sender's thread reads these flags while the test sets them.
    struct Link
    {
        std::atomic<bool> playMode { true };
        std::atomic<bool> connected { true };

        PlayEventSender::Flag playing()     { return [this] { return playMode.load(); }; }
        PlayEventSender::Flag linked()      { return [this] { return connected.load(); }; }
    };

    // Long enough that only a change, a wake or a stop can move the thread.
    constexpr PlaySendTimings noLinkChecks { 5, 20, 3600 * 1000 };
}

// Moves on one thread while the sender sends: every event sent is one that
// was published whole, and the newest one arrives.
TEST (PlayEventSender, NeverSendsAMixOfTwoEvents)
{
    Keyboard keyboard;
    Link link;
    // The small timings keep the sender sending often, so its reads race the mover's writes.
    PlayEventSender sender (keyboard.sender(), link.playing(), link.linked(), { 0, 1, 500 });
    sender.start();

    std::atomic<bool> moving { true };
    std::thread mover ([&]
    {
        for (int n = 0; moving; ++n)
        {
            const int id = 1 + n % 19;
            // Each value is id * 5 plus 0 or 1, so value / 5 gives the id back. An event that
            // pairs one id with another id's value, say id 3 with 20, fails the check below.
            sender.controlChanged (id, id * 5 + n % 2);
            sender.pitchXChanged (n % 128);
            sender.pitchYChanged ((n * 7) % 128);

            if (n % 64 == 0)
                std::this_thread::yield();
        }
    });

    ASSERT_TRUE (pollUntil ([&] { return keyboard.received().size() >= 200; }));
    moving = false;
    mover.join();

    // A last change after the mover stops must arrive: the newest value is never lost.
    sender.controlChanged (7, 35);
    EXPECT_TRUE (pollUntil ([&] { return keyboard.holds (7, 35); }));
    sender.stop();

    for (const auto& e : keyboard.received())
    {
        ASSERT_EQ (e.kind, 1);

        if (e.param == 31 || e.param == 32)
            continue;

        ASSERT_GE (e.param, 1);
        ASSERT_LE (e.param, 19);
        ASSERT_EQ (e.value / 5, e.param) << "mixed event (1, " << e.param << ", " << e.value << ")";
    }
}

TEST (PlayEventSender, SleepsUntilAChangeThenSendsIt)
{
    Keyboard keyboard;
    Link link;
    PlayEventSender sender (keyboard.sender(), link.playing(), link.linked(), noLinkChecks);
    sender.start();

    sender.controlChanged (13, 90);
    ASSERT_TRUE (pollUntil ([&] { return keyboard.holds (13, 90); }));

    sender.pitchXChanged (64);
    sender.pitchYChanged (64);
    ASSERT_TRUE (pollUntil ([&] { return keyboard.holds (31, 64) && keyboard.holds (32, 64); }));

    sender.stop();
    EXPECT_FALSE (sender.isRunning());
    // Exactly three events, one per change, because nothing is sent while the thread sleeps.
    EXPECT_EQ (keyboard.received().size(), 3u);
}

TEST (PlayEventSender, OutsidePlayModeAChangeWaitsForTheWake)
{
    Keyboard keyboard;
    Link link;
    link.playMode = false;
    PlayEventSender sender (keyboard.sender(), link.playing(), link.linked(), noLinkChecks);
    sender.start();

    // Sent while play mode is off, this change is held; the wake after the flag turns on lets it
    // go.
    sender.pitchXChanged (20);
    link.playMode = true;
    sender.wake();

    ASSERT_TRUE (pollUntil ([&] { return keyboard.holds (31, 20); }));
    sender.stop();
}

TEST (PlayEventSender, EndsWhenTheLinkIsNotConnectedAndStartsAgain)
{
    Keyboard keyboard;
    Link link;
    PlayEventSender sender (keyboard.sender(), link.playing(), link.linked(), { 5, 20, 5 });
    sender.start();
    EXPECT_TRUE (sender.isRunning());

    link.connected = false;
    // The thread ends on its own once the link reads disconnected, with no stop call.
    ASSERT_TRUE (pollUntil ([&] { return ! sender.isRunning(); }));

    link.connected = true;
    sender.start();
    EXPECT_TRUE (sender.isRunning());
    sender.controlChanged (2, 9);
    EXPECT_TRUE (pollUntil ([&] { return keyboard.holds (2, 9); }));
}

TEST (PlayEventSender, StopEndsASleepingThread)
{
    Keyboard keyboard;
    Link link;
    PlayEventSender sender (keyboard.sender(), link.playing(), link.linked(), noLinkChecks);
    sender.start();
    sender.controlChanged (2, 9);
    ASSERT_TRUE (pollUntil ([&] { return keyboard.holds (2, 9); }));

    sender.stop();
    EXPECT_FALSE (sender.isRunning());

    // Stopping twice, and a destructor after a stop, are harmless.
    sender.stop();
}
