#include "core/FlashDriverFactory.h"

#include "core/A1Update.h"


namespace keyflash
{
namespace
{
using DriverMaker = std::unique_ptr<AXUpdate> (*) (const std::string&, const std::string&, HidDevice&);

template <typename Driver>
std::unique_ptr<AXUpdate> make (const std::string& cnfgPath, const std::string& dataPath, HidDevice& link)
{
    return std::make_unique<Driver> (cnfgPath, dataPath, link);
}

struct DriverEntry
{
    char family[2];
    DriverMaker maker;
};

// The chip families this updater can write; "A2" and "C1" join with their drivers.
constexpr DriverEntry drivers[] = {
    { { 'A', '1' }, &make<A1Update> },
};
} // namespace

std::unique_ptr<AXUpdate> makeFlashDriver (std::uint32_t typeCode, const std::string& cnfgPath,
                                           const std::string& dataPath, HidDevice& link)
{
    const auto first = static_cast<char> (typeCode & 0xFFu);
    const auto second = static_cast<char> ((typeCode >> 8) & 0xFFu);

    for (const auto& entry : drivers)
        if (entry.family[0] == first && entry.family[1] == second)
            return entry.maker (cnfgPath, dataPath, link);

    return nullptr;
}

} // namespace keyflash
