/*
 * Implements the claim as an atomic flag plus a mutex and a condition variable. The flag decides
 * who holds the claim; the mutex guards the usage figures and the exchange marker. Each release
 * and each wakeAll notifies the waiters, which recheck their condition under the lock.
 */
#include "BusyClaim.h"

bool BusyClaim::tryClaim (Use use)
{
    // exchange makes the test and the set one step, so of two racing claimers only one sees false.
    if (held.exchange (true))
        return false;

    {
        const std::lock_guard<std::mutex> guard (lock);
        claimedAt = Clock::now();
        heldByExchange.store (use == Use::exchange);
    }

    // A message waiting for a message's claim gives up on an exchange's.
    if (use == Use::exchange)
        changed.notify_all();

    return true;
}

bool BusyClaim::claimWithin (Clock::duration timeout, const std::function<bool()>& abandon, Use use)
{
    const auto deadline = Clock::now() + timeout;

    // A wait that ends because the claim was let go retries tryClaim. If another claimer took it
    // first, the loop waits again towards the same deadline.
    while (! tryClaim (use))
    {
        std::unique_lock<std::mutex> guard (lock);

        // wait_until returns false only when the deadline passed with the claim still held and
        // abandon() false.
        if (! changed.wait_until (guard, deadline, [&] { return ! held.load() || abandon(); }) || abandon())
            return false;
    }

    return true;
}

bool BusyClaim::claimUnlessExchange (Use use, Clock::duration timeout, const std::function<bool()>& abandon)
{
    const auto deadline = Clock::now() + timeout;

    while (! tryClaim (use))
    {
        std::unique_lock<std::mutex> guard (lock);
        const auto decided = [&] { return ! held.load() || heldByExchange.load() || abandon(); };

        // An exchange holding the claim ends the attempt whichever way the wait ended, even when
        // it took the claim just after the wait saw it free.
        if (! changed.wait_until (guard, deadline, decided) || heldByExchange.load() || abandon())
            return false;
    }

    return true;
}

void BusyClaim::release()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        const auto now = Clock::now();
        heldTotal += now - claimedAt;
        lastRelease = now;
        heldByExchange.store (false);
        held.store (false);
    }

    changed.notify_all();
}

BusyClaim::Usage BusyClaim::usage() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return { held.load(), heldTotal, lastRelease };
}

void BusyClaim::waitUntil (Clock::time_point deadline, const std::function<bool()>& stopWaiting) const
{
    std::unique_lock<std::mutex> guard (lock);
    changed.wait_until (guard, deadline, stopWaiting);
}

void BusyClaim::wakeAll() const
{
    {
        // Taking and dropping the lock before notifying means a waiter that has checked its
        // condition but not yet gone to sleep cannot miss this wake.
        const std::lock_guard<std::mutex> guard (lock);
    }

    changed.notify_all();
}
