#pragma once

#include <chrono>

namespace keyflash
{

// Every time the updater waits for, in one place; tests pass shorter ones.
struct UpdaterTiming
{
    // Wait for one reply report when a caller names no time-out of its own.
    // Long enough for the keyboard to program a full 64 KiB block.
    std::chrono::milliseconds defaultReplyTimeout { 3000 };

    // Pause of the update thread after each successful step.
    std::chrono::milliseconds stepPause { 500 };
};

} // namespace keyflash
