/*
 * Tests the single-holder claim that guards the device link. tryClaim takes it without waiting,
 * and release frees it. claimWithin waits until the holder releases, until its deadline passes, or
 * until its predicate turns true after wakeAll. usage reports how long the claim was held. The Use
 * kinds let claimUnlessExchange wait out a message holder but refuse an exchange holder at once.
 */
#include <gtest/gtest.h>

#include <thread>

#include "device/BusyClaim.h"

using namespace std::chrono_literals;
using Clock = BusyClaim::Clock;

TEST (BusyClaim, OneClaimAtATime)
{
    BusyClaim claim;
    EXPECT_TRUE (claim.tryClaim());
    // A second tryClaim fails while the first is held; the same object does not nest claims.
    EXPECT_FALSE (claim.tryClaim());
    EXPECT_TRUE (claim.isHeld());

    claim.release();
    EXPECT_FALSE (claim.isHeld());
    EXPECT_TRUE (claim.tryClaim());
    claim.release();
}

TEST (BusyClaim, AClaimWaitsForAShortHolder)
{
    BusyClaim claim;
    ASSERT_TRUE (claim.tryClaim());
    std::atomic<bool> released { false };
    // The holder sets released before it calls release, so the check after claimWithin proves the
    // waiter got the claim only once the holder let go.
    std::thread holder ([&] { std::this_thread::sleep_for (30ms); released = true; claim.release(); });

    const auto start = Clock::now();
    EXPECT_TRUE (claim.claimWithin (5s, [] { return false; }));
    EXPECT_TRUE (released);
    // The 2 s bound is far below the 5 s deadline, so passing it shows the release woke the
    // waiter.
    EXPECT_LT (Clock::now() - start, 2s) << "woken by the release, not by the deadline";

    holder.join();
    claim.release();
}

TEST (BusyClaim, AClaimGivesUpAtItsDeadlineOrWhenAbandoned)
{
    BusyClaim claim;
    ASSERT_TRUE (claim.tryClaim());

    const auto start = Clock::now();
    EXPECT_FALSE (claim.claimWithin (60ms, [] { return false; }));
    // 55 ms rather than 60 ms leaves room for clock and timer slack.
    EXPECT_GE (Clock::now() - start, 55ms);

    std::atomic<bool> abandon { false };
    // Setting abandon alone is not enough: wakeAll makes the sleeping waiter check its predicate
    // again, so it returns false long before the 5 s deadline.
    std::thread quitter ([&] { std::this_thread::sleep_for (20ms); abandon = true; claim.wakeAll(); });
    const auto second = Clock::now();
    EXPECT_FALSE (claim.claimWithin (5s, [&] { return abandon.load(); }));
    EXPECT_LT (Clock::now() - second, 2s);
    quitter.join();

    EXPECT_TRUE (claim.isHeld()) << "the holder's claim is untouched";
    claim.release();
}

TEST (BusyClaim, KeepsHowLongItWasHeld)
{
    BusyClaim claim;
    ASSERT_TRUE (claim.tryClaim());
    std::this_thread::sleep_for (20ms);
    claim.release();

    const auto usage = claim.usage();
    EXPECT_FALSE (usage.held);
    // The holder slept 20 ms, and the 15 ms bound allows for sleep and clock granularity.
    EXPECT_GE (usage.heldTotal, 15ms);
    EXPECT_LE (Clock::now() - usage.lastRelease, 1s);
}

TEST (BusyClaim, AMessageWaitsForAnotherMessageButNotForAnExchange)
{
    using Use = BusyClaim::Use;
    const auto never = [] { return false; };
    BusyClaim claim;

    ASSERT_TRUE (claim.tryClaim (Use::message));
    std::thread holder ([&] { std::this_thread::sleep_for (30ms); claim.release(); });
    // A message holder is waited for: the holder thread releases after 30 ms, and the second
    // message claim then succeeds.
    EXPECT_TRUE (claim.claimUnlessExchange (Use::message, 5s, never)) << "a keep-alive holds it for a moment only";
    holder.join();
    EXPECT_FALSE (claim.exchangeHolds());
    claim.release();

    ASSERT_TRUE (claim.tryClaim (Use::exchange));
    EXPECT_TRUE (claim.exchangeHolds());
    const auto start = Clock::now();
    EXPECT_FALSE (claim.claimUnlessExchange (Use::message, 5s, never));
    EXPECT_LT (Clock::now() - start, 2s) << "refused at once, not at the deadline";
    EXPECT_TRUE (claim.isHeld()) << "the exchange's claim is untouched";
    claim.release();
    EXPECT_FALSE (claim.exchangeHolds());
}
