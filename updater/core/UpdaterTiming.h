#pragma once

#include <chrono>

namespace keyflash
{

// What the drivers that erase and program sectors themselves wait for: the
// bound of each reply and the pauses of the status polling (through the
// sleeper).
struct FlashTiming
{
    // Erase cycles, status queries and replies, data headers, handshake and
    // serial configuration.
    std::chrono::milliseconds commandReply { 100 };

    // Program-cycle echoes and the acknowledgements of the data.
    std::chrono::milliseconds cycleReply { 200 };

    // Before the first status read of a parallel flash erase, and between reads.
    std::chrono::milliseconds firstStatusPause { 700 };
    std::chrono::milliseconds statusPause { 20 };
};

// Every time the updater waits for, in one place; tests pass shorter ones.
struct UpdaterTiming
{
    // Wait for one reply report when a caller names no time-out of its own.
    // Long enough for the keyboard to program a full 64 KiB block.
    std::chrono::milliseconds defaultReplyTimeout { 3000 };

    // Pause of the update thread after each successful step.
    std::chrono::milliseconds stepPause { 500 };

    FlashTiming flash;
};

} // namespace keyflash
