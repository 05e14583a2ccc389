#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace keyflash
{

// Size of every HID report the updater writes or reads.
inline constexpr std::size_t hidReportSize = 64;

// What the HID link needs of the HID library: the real one talks to hidraw,
// tests put a simulated keyboard here.
class HidTransport
{
public:
    virtual ~HidTransport() = default;

    // Number of attached devices with these ids; an id of 0 matches any id.
    virtual int countDevices (std::uint16_t vendorId, std::uint16_t productId) = 0;

    // The device nodes of the attached devices with these ids that this
    // process may not open for reading and writing. Transports that need no
    // access rights keep this default.
    virtual std::vector<std::string> devicesWithoutAccess (std::uint16_t vendorId, std::uint16_t productId)
    {
        static_cast<void> (vendorId);
        static_cast<void> (productId);
        return {};
    }

    // Opens the first device whose ids equal these exactly.
    virtual bool openDevice (std::uint16_t vendorId, std::uint16_t productId) = 0;

    // Writes one output report; its first byte is the report id.
    virtual bool writeReport (const std::uint8_t* report, std::size_t size) = 0;

    // Reads the next input report: its size, 0 when the time-out ran out,
    // negative when the device is gone or not open.
    virtual int readReport (std::uint8_t* report, std::size_t capacity, int timeoutMs) = 0;

    virtual void closeDevice() = 0;

    // Releases the library's state; the next count or open sets it up again.
    virtual void exit() = 0;
};

} // namespace keyflash
