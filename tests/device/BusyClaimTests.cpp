#include <gtest/gtest.h>

#include <thread>

#include "device/BusyClaim.h"

using namespace std::chrono_literals;
using Clock = BusyClaim::Clock;

TEST (BusyClaim, OneClaimAtATime)
{
    BusyClaim busy;
    EXPECT_TRUE (busy.tryClaim());
    EXPECT_FALSE (busy.tryClaim());
    EXPECT_TRUE (busy.isHeld());

    busy.release();
    EXPECT_FALSE (busy.isHeld());
    EXPECT_TRUE (busy.tryClaim());
    busy.release();
}

TEST (BusyClaim, AClaimWaitsForAShortHolder)
{
    BusyClaim busy;
    ASSERT_TRUE (busy.tryClaim());
    std::atomic<bool> released { false };
    std::thread holder ([&] { std::this_thread::sleep_for (30ms); released = true; busy.release(); });

    const auto start = Clock::now();
    EXPECT_TRUE (busy.claimWithin (5s, [] { return false; }));
    EXPECT_TRUE (released);
    EXPECT_LT (Clock::now() - start, 2s) << "woken by the release, not by the deadline";

    holder.join();
    busy.release();
}

TEST (BusyClaim, AClaimGivesUpAtItsDeadlineOrWhenAbandoned)
{
    BusyClaim busy;
    ASSERT_TRUE (busy.tryClaim());

    const auto start = Clock::now();
    EXPECT_FALSE (busy.claimWithin (60ms, [] { return false; }));
    EXPECT_GE (Clock::now() - start, 55ms);

    std::atomic<bool> abandon { false };
    std::thread quitter ([&] { std::this_thread::sleep_for (20ms); abandon = true; busy.wakeAll(); });
    const auto second = Clock::now();
    EXPECT_FALSE (busy.claimWithin (5s, [&] { return abandon.load(); }));
    EXPECT_LT (Clock::now() - second, 2s);
    quitter.join();

    EXPECT_TRUE (busy.isHeld()) << "the holder's claim is untouched";
    busy.release();
}

TEST (BusyClaim, KeepsHowLongItWasHeld)
{
    BusyClaim busy;
    ASSERT_TRUE (busy.tryClaim());
    std::this_thread::sleep_for (20ms);
    busy.release();

    const auto usage = busy.usage();
    EXPECT_FALSE (usage.held);
    EXPECT_GE (usage.heldTotal, 15ms);
    EXPECT_LE (Clock::now() - usage.lastRelease, 1s);
}
