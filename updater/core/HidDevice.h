#pragma once

#include "core/HidTransport.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace keyflash
{

// The USB HID link to the keyboard in update mode. Cuts each packet into
// 64-byte output reports and joins the input reports of a reply into one
// packet again. One object serves the whole program; it has no lock, since
// only the update thread opens, writes, reads and closes it.
class HidDevice
{
public:
    static constexpr std::uint8_t requestReportId = 0x51;
    static constexpr std::size_t chunkSize = 55;
    static constexpr std::size_t chunkOffset = 9;

    HidDevice (HidTransport& transport, std::chrono::milliseconds defaultReplyTimeout);

    HidDevice (const HidDevice&) = delete;
    HidDevice& operator= (const HidDevice&) = delete;

    // Only the low 16 bits of each id are used.
    void SetVendorId (std::uint32_t id) noexcept     { vendorId = id; }
    void SetProductId (std::uint32_t id) noexcept    { productId = id; }
    std::uint16_t GetVendorId() const noexcept       { return static_cast<std::uint16_t> (vendorId & 0xFFFFu); }
    std::uint16_t GetProductId() const noexcept      { return static_cast<std::uint16_t> (productId & 0xFFFFu); }
    bool IsOpen() const noexcept                     { return opened; }

    std::int32_t GetDeviceCount();

    // The device nodes of the attached keyboards this user may not open.
    std::vector<std::string> GetDevicesWithoutAccess();

    // The link is open to the one attached keyboard (opened now if needed).
    bool EnsureConnected();
    bool Open();
    void Close();

    // Sends one packet of `length` bytes (at least 1).
    bool Write (const std::uint8_t* packet, std::uint32_t length);

    // Receives one complete reply packet into `buffer`; its length, or
    // nothing when no reply came, it broke off or it does not fit.
    // Each report is awaited at most `timeout` (the default when none).
    std::optional<std::uint32_t> Read (std::uint8_t* buffer, std::uint32_t capacity,
                                       std::optional<std::chrono::milliseconds> timeout = std::nullopt);

private:
    int readReport (std::chrono::milliseconds timeout);

    HidTransport& transport;
    std::chrono::milliseconds defaultTimeout;
    std::uint32_t vendorId = 0x8F0A;
    std::uint32_t productId = 0x4702;
    bool opened = false;
    std::array<std::uint8_t, hidReportSize> report {};
};

} // namespace keyflash
