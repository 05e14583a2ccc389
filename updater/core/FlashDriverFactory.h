#pragma once

#include "core/AXUpdate.h"
#include "core/Sleeper.h"
#include "core/UpdaterTiming.h"

#include <memory>

namespace keyflash
{

// The driver for a pack's type code (its first two bytes name the chip
// family), or nothing for a family without a driver. Drivers that poll the
// keyboard pause through `sleeper` and wait as `timing` says.
std::unique_ptr<AXUpdate> makeFlashDriver (std::uint32_t typeCode, PackSections pack, HidDevice& link,
                                           Sleeper& sleeper, const FlashTiming& timing);

} // namespace keyflash
