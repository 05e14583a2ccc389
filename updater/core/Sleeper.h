#pragma once

#include <chrono>
#include <thread>

namespace keyflash
{

// How the update thread pauses; tests pass one that returns at once.
class Sleeper
{
public:
    virtual ~Sleeper() = default;
    virtual void sleepFor (std::chrono::milliseconds duration) = 0;
};

class ThreadSleeper final : public Sleeper
{
public:
    void sleepFor (std::chrono::milliseconds duration) override { std::this_thread::sleep_for (duration); }
};

} // namespace keyflash
