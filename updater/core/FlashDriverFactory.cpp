/*
 * Maps a pack's type code to a flash driver through a fixed table of chip families, each entry
 * holding a maker with one common signature. Makers for drivers that need no pauses drop the
 * sleeper and timing, so the lookup calls every driver the same way.
 */
#include "core/FlashDriverFactory.h"

#include "core/A1Update.h"
#include "core/A2Update.h"
#include "core/C1Update.h"

namespace keyflash
{
namespace
{
using DriverMaker = std::unique_ptr<AXUpdate> (*) (PackSections, HidDevice&, Sleeper&, const FlashTiming&);

template <typename Driver>
std::unique_ptr<AXUpdate> make (PackSections pack, HidDevice& link, Sleeper&, const FlashTiming&)
{
    // Only the pack and the link reach these drivers; sleeper and timing are ignored.
    return std::make_unique<Driver> (std::move (pack), link);
}

// Drivers that erase sectors themselves and poll the keyboard meanwhile.
template <typename Driver>
std::unique_ptr<AXUpdate> makePolling (PackSections pack, HidDevice& link, Sleeper& sleeper, const FlashTiming& timing)
{
    return std::make_unique<Driver> (std::move (pack), link, sleeper, timing);
}

struct DriverEntry
{
    char family[2];
    DriverMaker maker;
};

// The chip families this updater can write.
constexpr DriverEntry drivers[] = {
    { { 'A', '1' }, &make<A1Update> },
    { { 'A', '2' }, &makePolling<A2Update> },
    { { 'C', '1' }, &makePolling<C1Update> },
};
} // namespace

std::unique_ptr<AXUpdate> makeFlashDriver (std::uint32_t typeCode, PackSections pack, HidDevice& link,
                                           Sleeper& sleeper, const FlashTiming& timing)
{
    // The low byte is the first family letter and the next byte the second: typeCode 0x3141 gives
    // 'A' then '1' and so matches the A1 entry.
    const auto first = static_cast<char> (typeCode & 0xFFu);
    const auto second = static_cast<char> ((typeCode >> 8) & 0xFFu);

    for (const auto& entry : drivers)
        if (entry.family[0] == first && entry.family[1] == second)
            return entry.maker (std::move (pack), link, sleeper, timing);

    return nullptr;
}

} // namespace keyflash
