/*
 * Runs the device's threads against each other: transfers, keep-alives, Play Mode events in both
 * directions, port refreshes, outbox polling and destruction of the device mid-activity. The
 * checks are that each transfer reports exactly once and in order, that destruction ends a
 * transfer that would otherwise never finish, that queued output is still sent during destruction,
 * and that all ports are closed afterwards.
 */
#include "TransferTesting.h"

#include "device/LinkTexts.h"

// Transfers, keep-alives, Play Mode events, incoming traffic, port refreshes
// and destruction, all at once. These runs are for the thread sanitizer as
// much as for their own checks.

namespace
{
    // The 100 ms reply time-out and keep-alives every 3 ms, or 1 ms after the link was busy, make
    // keep-alives compete with transfers for the claim almost constantly.
    LinkTimings busyTimings()
    {
        auto timings = KeyboardRig::quickTimings();
        timings.replyTimeout = 100ms;
        timings.keepAlivePeriod = 3ms;
        timings.keepAliveAfterBusy = 1ms;
        return timings;
    }
}

using Everything = OrdinaryPortTest;

TEST_F (Everything, EveryTransferReportsOnceWhileEverythingElseRuns)
{
    ASSERT_TRUE (rig.connect (busyTimings()));
    std::atomic<bool> done { false };
    const auto multi = patternedMulti (6, "Busy");
    const auto global = patternedGlobal (6);
    constexpr int rounds = 6;

    // Each round runs four transfers in a fixed order, so 6 rounds yield 24 reports that must
    // cycle push, pop, globalPush, globalPop.
    std::thread transfers ([&]
    {
        for (int i = 0; i < rounds; ++i)
        {
            rig.sendMulti (multi.data(), 30 + i, i == 0);
            rig.receiveMulti (i, false);
            rig.sendGlobal (global.data(), 0);
            rig.receiveGlobal();
        }

        done = true;
    });

    std::thread playEvents ([&]
    {
        for (int i = 0; ! done; ++i)
        {
            rig.device->getPlayEvents().sendPlayEvent (1, 1 + i % 10, i % 128);
            std::this_thread::sleep_for (1ms);
        }
    });

    std::thread keyboardEvents ([&]
    {
        for (int i = 0; ! done; ++i)
        {
            rig.keyboard.sendPlayEvent (0, i % 88, i % 2 == 0 ? 100 : 0);
            std::this_thread::sleep_for (2ms);
        }
    });

    // The main thread keeps refreshing port lists and polling the outbox while the other threads
    // run, so those calls race with transfers and events.
    while (! done)
    {
        rig.device->getPorts().refreshPortLists();
        (void) rig.device->getOutbox().isDraining();
        std::this_thread::sleep_for (5ms);
    }

    transfers.join();
    playEvents.join();
    keyboardEvents.join();

    const auto results = rig.reports.results();
    ASSERT_EQ (results.size(), static_cast<size_t> (rounds * 4));

    for (size_t i = 0; i < results.size(); ++i)
    {
        const ReportKind expected[] = { ReportKind::push, ReportKind::pop, ReportKind::globalPush, ReportKind::globalPop };
        EXPECT_EQ (results[i].kind, expected[i % 4]) << i;
    }

    EXPECT_TRUE (rig.device->getPorts().isConnected());
    // A keep-alive may hold the claim at the moment the transfers finish, so the test pumps
    // messages until the claim is free rather than checking once.
    EXPECT_TRUE (pumpMessagesUntil ([this] { return ! rig.device->getClaim().isHeld(); }, 1000)) << "the keep-alive holds it only briefly";
}

TEST_F (Everything, DestructionWhileConnectedEndsARunningTransfer)
{
    ASSERT_TRUE (rig.connect (busyTimings()));
    rig.keyboard.addFault ({ Heard::request, 0, 100000, FaultKind::noAnswer });    // every incoming message draws a new request
    auto* device = rig.device.get();
    std::atomic<bool> stopTraffic { false };

    // receiveMulti is called on a raw device pointer so the transfer thread keeps running while
    // the main thread resets rig.device.
    std::thread transfer ([this, device] { rig.reports.receiveMulti (*device, 9, true); });

    std::thread traffic ([&]
    {
        while (! stopTraffic)
        {
            rig.keyboard.sendPlayEvent (1, 1, 64);
            std::this_thread::sleep_for (1ms);
        }
    });

    // After three requests are heard the transfer is known to be looping, and destruction then
    // begins while it and the incoming traffic are active.
    EXPECT_TRUE (rig.keyboard.waitFor (Heard::request, 3, 5s));
    rig.device->getPlayEvents().sendPlayEvent (0, 1, 100);

    const auto start = std::chrono::steady_clock::now();
    rig.device.reset();
    const auto took = std::chrono::steady_clock::now() - start;
    transfer.join();
    stopTraffic = true;
    traffic.join();

    ASSERT_EQ (rig.reports.results().size(), 1u);
    EXPECT_EQ (rig.reports.results()[0].kind, ReportKind::pop);
    // Destruction must wake the transfer, which then reports LinkText::lost without data, and
    // every opened port must be closed.
    EXPECT_EQ (rig.reports.results()[0].status, LinkText::lost);
    EXPECT_FALSE (rig.reports.results()[0].hasData);
    EXPECT_LT (took, 10s) << "the transfer would never end by itself";
    EXPECT_EQ (rig.ports.openPortCount(), 0);
}

TEST_F (LinkTest, DestructionSendsWhatIsStillQueued)
{
    // A slow output: the queue is still full when destruction begins.
    std::atomic<int> heard { 0 };
    // The peer sleeps 1 ms per message, so the hundred events are still queued when reset begins.
    // Hearing all 100 shows that destruction waits for the queue to drain.
    rig.ports.attachPeer ("QZ61_Editor OUT", [&heard] (const MidiBytes&)
    {
        std::this_thread::sleep_for (1ms);
        ++heard;
    });

    for (int i = 0; i < 100; ++i)
        rig.device->getPlayEvents().sendPlayEvent (0, i % 88, 100);

    rig.device.reset();
    EXPECT_EQ (heard.load(), 100);
}

TEST_F (Everything, DestructionRightAfterConnecting)
{
    // Twenty connect-and-destroy cycles, each with an event in flight in both directions, check
    // that teardown straight after connecting leaves no port open.
    for (int i = 0; i < 20; ++i)
    {
        ASSERT_TRUE (rig.connect (busyTimings()));
        rig.keyboard.sendPlayEvent (0, i, 100);
        rig.device->getPlayEvents().sendPlayEvent (0, i, 100);
        rig.device.reset();
        EXPECT_EQ (rig.ports.openPortCount(), 0);
    }
}
