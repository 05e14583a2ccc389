#pragma once

#include "core/AXUpdate.h"

#include <memory>

namespace keyflash
{

// The driver for a pack's type code (its first two bytes name the chip
// family), or nothing for a family without a driver.
std::unique_ptr<AXUpdate> makeFlashDriver (std::uint32_t typeCode, const std::string& cnfgPath,
                                           const std::string& dataPath, HidDevice& link);

} // namespace keyflash
