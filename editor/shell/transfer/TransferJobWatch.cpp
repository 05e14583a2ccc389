/*
 * Keeps a count of transfer jobs, guarded by a mutex, and a condition variable that wakes waiters
 * when a job ends or on interrupt. interrupted is never cleared, so after interrupt every wait
 * returns at once.
 */
#include "shell/transfer/TransferJobWatch.h"

void TransferJobWatch::jobQueued()
{
    const std::lock_guard<std::mutex> guard (lock);
    ++jobs;
}

void TransferJobWatch::jobEnded()
{
    {
        const std::lock_guard<std::mutex> guard (lock);

        // The count never goes below zero, even when a job ends without having been counted.
        if (jobs > 0)
            --jobs;
    }

    changed.notify_all();
}

bool TransferJobWatch::isIdle() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return jobs == 0;
}

bool TransferJobWatch::waitUntilIdle (std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> guard (lock);
    changed.wait_for (guard, timeout, [this] { return jobs == 0 || interrupted; });
    // An interrupted or timed-out wait reports false unless the count really is zero.
    return jobs == 0;
}

void TransferJobWatch::interrupt()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        interrupted = true;
    }

    changed.notify_all();
}
