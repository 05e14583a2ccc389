#pragma once

#include "core/AXUpdate.h"

#include <cstdint>
#include <string>
#include <vector>

// Runs a loaded driver's steps as the update file's sequencer does: the
// handshake, every block in order, the check; false at the first that fails.
inline bool runAllSteps (keyflash::AXUpdate& driver)
{
    if (! driver.Connect (5))
        return false;

    for (std::int32_t block = 0; block + 2 < driver.GetStepCount(); ++block)
        if (! driver.WriteBlock (static_cast<std::uint32_t> (block)))
            return false;

    return driver.Verify();
}

// The packets that start with `command` and have `size` bytes (any size for 0).
inline std::vector<std::vector<std::uint8_t>> packetsOf (const std::vector<std::vector<std::uint8_t>>& packets,
                                                         std::uint8_t command, std::size_t size = 0)
{
    std::vector<std::vector<std::uint8_t>> found;

    for (const auto& packet : packets)
        if (! packet.empty() && packet[0] == command && (size == 0 || packet.size() == size))
            found.push_back (packet);

    return found;
}

inline std::vector<std::uint8_t> textBytes (const std::string& text)
{
    return { text.begin(), text.end() };
}
