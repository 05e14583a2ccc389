#pragma once

#include "core/Sleeper.h"

#include <chrono>
#include <mutex>
#include <vector>

// A sleeper that returns at once and remembers each pause it was asked for.
class RecordingSleeper final : public keyflash::Sleeper
{
public:
    void sleepFor (std::chrono::milliseconds duration) override
    {
        std::lock_guard g (lock);
        asked.push_back (duration);
    }

    std::vector<std::chrono::milliseconds> pauses() const
    {
        std::lock_guard g (lock);
        return asked;
    }

    void clear()
    {
        std::lock_guard g (lock);
        asked.clear();
    }

private:
    mutable std::mutex lock;
    std::vector<std::chrono::milliseconds> asked;
};
