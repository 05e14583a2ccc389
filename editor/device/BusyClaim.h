#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>

// The link's single claim on the keyboard, held while a transfer, a mode
// command, a Play Mode event or a keep-alive is under way. Claimed with one
// atomic test-and-set; only the claimer releases it. It also keeps how long
// it was held, which delays the keep-alive.
//
// An exchange (a transfer, the mode command) waits for the keyboard's answers
// while it holds the claim; a message (a keep-alive, a Play Mode event) holds
// it only while it is queued. Nothing else may reach the keyboard while an
// exchange waits: the answers stay queued in the order they came (ReplyQueue)
// and the exchange takes the first that came after its own message, so an
// answer to anything else would be taken for the exchange's. While an
// exchange holds the claim a keep-alive skips its turn and a Play Mode event
// is dropped, not kept for later; only the mode command sent after a stalled
// transfer goes out beside it (ModeCommand).
class BusyClaim
{
public:
    using Clock = std::chrono::steady_clock;

    enum class Use { exchange, message };

    struct Usage
    {
        bool held = false;
        Clock::duration heldTotal {};     // summed over every claim so far
        Clock::time_point lastRelease {};
    };

    bool tryClaim (Use use = Use::exchange);

    // Waits up to timeout for the claim; gives up early when abandon() holds.
    bool claimWithin (Clock::duration timeout, const std::function<bool()>& abandon, Use use = Use::exchange);

    // Waits up to timeout while a message holds the claim; gives up at once
    // when an exchange holds it (or takes it meanwhile), or when abandon() holds.
    bool claimUnlessExchange (Use use, Clock::duration timeout, const std::function<bool()>& abandon);

    void release();

    bool isHeld() const noexcept            { return held.load(); }
    bool exchangeHolds() const noexcept     { return heldByExchange.load(); }
    Usage usage() const;

    // Sleeps until the deadline or until stopWaiting() holds; woken by every
    // release and every wakeAll(). Watching the claim needs no hold on it:
    // whoever may only look at it (a const reference) may wait and wake.
    void waitUntil (Clock::time_point deadline, const std::function<bool()>& stopWaiting) const;
    void wakeAll() const;

private:
    std::atomic<bool> held { false };
    std::atomic<bool> heldByExchange { false };    // set and cleared under the lock
    mutable std::mutex lock;
    mutable std::condition_variable changed;
    Clock::time_point claimedAt {};
    Clock::duration heldTotal {};
    Clock::time_point lastRelease {};
};

// The claim as one holder owns it: released once, by that holder only, at
// the latest when this goes.
class OwnedClaim
{
public:
    OwnedClaim (BusyClaim& claim, bool owned) : busy (claim), held (owned) {}
    ~OwnedClaim()       { release(); }

    void release()
    {
        if (std::exchange (held, false))
            busy.release();
    }

private:
    BusyClaim& busy;
    bool held;

    OwnedClaim (const OwnedClaim&) = delete;
    OwnedClaim& operator= (const OwnedClaim&) = delete;
};
