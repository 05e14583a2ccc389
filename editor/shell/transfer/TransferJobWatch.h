#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// Counts the transfer jobs queued and not yet ended, so that a mode change
// can wait for the running one. Any thread.
class TransferJobWatch
{
public:
    void jobQueued();
    void jobEnded();

    bool isIdle() const;

    // Returns once no job is left, when the time is up or when interrupted;
    // true when no job is left.
    bool waitUntilIdle (std::chrono::milliseconds timeout);

    // Ends every wait at once, and every later one; for shut-down.
    void interrupt();

private:
    mutable std::mutex lock;
    std::condition_variable changed;
    int jobs = 0;
    bool interrupted = false;
};
