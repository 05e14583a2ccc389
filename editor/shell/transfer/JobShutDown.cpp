#include "shell/transfer/JobShutDown.h"

void endJobsWithin (juce::ThreadPool& pool, std::chrono::milliseconds bound,
                    const std::function<void()>& askToEnd, const std::function<void()>& breakLink)
{
    constexpr int askAgainMs = 10;
    const auto giveUpAt = std::chrono::steady_clock::now() + bound;

    do
        askToEnd();
    while (! pool.removeAllJobs (true, askAgainMs) && std::chrono::steady_clock::now() < giveUpAt);

    if (pool.getNumJobs() == 0)
        return;

    // What the ask cannot reach, such as a wait for the link's claim, ends
    // once the link is down.
    breakLink();
    pool.removeAllJobs (true, -1);
}
