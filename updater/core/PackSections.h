#pragma once

#include <cstdint>
#include <vector>

namespace keyflash
{

// The two sections of one pack of an update file, as the file holds them:
// the chip settings text and the firmware image.
struct PackSections
{
    std::vector<std::uint8_t> settings;
    std::vector<std::uint8_t> image;
};

} // namespace keyflash
