#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// Watches two progress fractions from a thread of its own and reports, once,
// when neither has moved by a whole percent for longer than the stall time.
// The thread holds the watch's state, never its owner, so the owner may go at
// any moment after stop().
class ProgressWatch : public std::enable_shared_from_this<ProgressWatch>
{
public:
    // Starts the thread; onStall runs on it.
    static std::shared_ptr<ProgressWatch> start (std::chrono::milliseconds stallTime, std::function<void()> onStall);

    ~ProgressWatch();

    // The fractions now shown; any thread.
    void record (double main, double sub);

    // Ends the watch without a report; any thread.
    void stop();

    // Set from the start until stop(); a stall leaves it set.
    bool isRunning() const;

    // Whole percents, truncated toward zero.
    static int wholePercent (double fraction) noexcept;

private:
    ProgressWatch (std::chrono::milliseconds stallTime, std::function<void()> onStall);
    void watch();

    const std::chrono::milliseconds stallTime;
    std::function<void()> onStall;

    mutable std::mutex lock;
    std::condition_variable changed;
    bool running = true;
    int mainPercent = -100;
    int subPercent = -100;
    unsigned long changes = 0;
};
