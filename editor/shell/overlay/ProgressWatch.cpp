/*
 * Watches a pair of progress values on a detached thread. The thread waits on a condition variable
 * for record() to change the whole-percent pair. If stallTime passes with no change, it calls
 * onStall once and ends; stop() ends it silently. The thread holds a shared_ptr, so the state
 * lives until both it and the owner let go.
 */
#include "shell/overlay/ProgressWatch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

std::shared_ptr<ProgressWatch> ProgressWatch::start (std::chrono::milliseconds stallTime, std::function<void()> onStall)
{
    std::shared_ptr<ProgressWatch> watch (new ProgressWatch (stallTime, std::move (onStall)));
    // The thread's own shared_ptr keeps the watch alive after its owner drops it.
    std::thread ([watch] { watch->watch(); }).detach();
    return watch;
}

ProgressWatch::ProgressWatch (std::chrono::milliseconds time, std::function<void()> report)
    : stallTime (time), onStall (std::move (report))
{
}

ProgressWatch::~ProgressWatch() = default;

int ProgressWatch::wholePercent (double fraction) noexcept
{
    // 0.456 gives 45; NaN or an infinity gives int's minimum, and huge values are clamped to a
    // billion so the cast stays in range.
    const auto percent = std::trunc (fraction * 100.0);

    if (! std::isfinite (percent))
        return std::numeric_limits<int>::min();

    return static_cast<int> (std::clamp (percent, -1.0e9, 1.0e9));
}

void ProgressWatch::record (double main, double sub)
{
    const auto newMain = wholePercent (main);
    const auto newSub = wholePercent (sub);

    {
        std::lock_guard<std::mutex> guard (lock);

        // A move below a whole percent, such as 0.451 to 0.459, is no change and does not restart
        // the stall timer; the -100 starting values make the first real record count.
        if (newMain == mainPercent && newSub == subPercent)
            return;

        mainPercent = newMain;
        subPercent = newSub;
        ++changes;
    }

    changed.notify_all();
}

void ProgressWatch::stop()
{
    {
        std::lock_guard<std::mutex> guard (lock);
        running = false;
    }

    changed.notify_all();
}

bool ProgressWatch::isRunning() const
{
    std::lock_guard<std::mutex> guard (lock);
    return running;
}

void ProgressWatch::watch()
{
    std::unique_lock<std::mutex> guard (lock);
    auto seen = changes;

    for (;;)
    {
        // The predicate absorbs spurious wakeups; wait_for returns false only when stallTime
        // passed with running still set and no change.
        const bool woken = changed.wait_for (guard, stallTime, [&] { return ! running || changes != seen; });

        if (! running)
            return;

        if (! woken)
            break;

        seen = changes;
    }

    // The lock is released before the report, so onStall may call record, stop or isRunning
    // without deadlock.
    guard.unlock();

    if (onStall != nullptr)
        onStall();
}
