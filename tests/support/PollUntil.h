#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Waits for another thread without running the message loop: looks at the
// condition every millisecond until it holds or the time-out ends; true
// when it held.
inline bool pollUntil (const std::function<bool()>& condition,
                       std::chrono::milliseconds timeout = std::chrono::seconds (5))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;

    while (! condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return condition();

        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    return true;
}
