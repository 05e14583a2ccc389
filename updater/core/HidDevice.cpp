/*
 * Implements the keyboard's HID link over an abstract transport; Open records success in `opened`,
 * and Write and Read carry one packet as a run of reports. In Write each report holds the report
 * id, the packet length at byte 1, the chunk offset at byte 5 and up to 55 data bytes from byte 9,
 * while Read takes the offset from byte 1 and the total from byte 5. Both use the one `report`
 * buffer, so calls must not overlap.
 */
#include "core/HidDevice.h"

#include "core/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace keyflash
{

HidDevice::HidDevice (HidTransport& t, std::chrono::milliseconds defaultReplyTimeout)
    : transport (t), defaultTimeout (defaultReplyTimeout)
{
}

std::int32_t HidDevice::GetDeviceCount()
{
    return transport.countDevices (GetVendorId(), GetProductId());
}

std::vector<std::string> HidDevice::GetDevicesWithoutAccess()
{
    return transport.devicesWithoutAccess (GetVendorId(), GetProductId());
}

bool HidDevice::EnsureConnected()
{
    if (opened)
        return true;

    // Opens only when exactly one matching keyboard is attached; none or several give false.
    if (GetDeviceCount() != 1)
        return false;

    return Open();
}

bool HidDevice::Open()
{
    if (opened)
        return true;

    opened = transport.openDevice (GetVendorId(), GetProductId());
    return opened;
}

void HidDevice::Close()
{
    transport.closeDevice();
    // Also releases the library's state, so the next count or open sets it up again.
    transport.exit();
    opened = false;
}

bool HidDevice::Write (const std::uint8_t* packet, std::uint32_t length)
{
    if (length == 0 || packet == nullptr)
        return false;

    std::uint32_t offset = 0;

    do
    {
        // A 120-byte packet goes out as chunks of 55, 55 and 10 bytes at offsets 0, 55 and 110;
        // unused report bytes stay zero.
        const auto n = static_cast<std::uint32_t> (std::min<std::size_t> (length - offset, chunkSize));

        report.fill (0);
        report[0] = requestReportId;
        writeLE32 (report.data() + 1, length);
        writeLE32 (report.data() + 5, offset);
        std::memcpy (report.data() + chunkOffset, packet + offset, n);

        if (! transport.writeReport (report.data(), report.size()))
            return false;

        offset += n;
    }
    while (offset < length);

    return true;
}

int HidDevice::readReport (std::chrono::milliseconds timeout)
{
    report.fill (0);
    return transport.readReport (report.data(), report.size(), static_cast<int> (timeout.count()));
}

std::optional<std::uint32_t> HidDevice::Read (std::uint8_t* buffer, std::uint32_t capacity,
                                              std::optional<std::chrono::milliseconds> timeout)
{
    const auto wait = timeout.value_or (defaultTimeout);
    std::int64_t received = 0;
    auto size = readReport (wait);

    for (;;)
    {
        if (size <= 0)
            return std::nullopt;

        const auto offset = static_cast<std::int32_t> (readLE32 (report.data() + 1));
        const auto total = static_cast<std::int32_t> (readLE32 (report.data() + 5));

        // Reports must come in order, each offset equal to the bytes received so far; a gap, a
        // total below the offset or a total of 0 or less abandons the reply.
        if (offset != received || total < offset || total <= 0)
            return std::nullopt;

        const auto n = std::min<std::int64_t> (total - received, static_cast<std::int64_t> (chunkSize));

        // The chunk must fit both the caller's buffer and the bytes the transport actually
        // returned.
        if (received + n > capacity || static_cast<std::int64_t> (size) < static_cast<std::int64_t> (chunkOffset) + n)
            return std::nullopt;

        std::memcpy (buffer + received, report.data() + chunkOffset, static_cast<std::size_t> (n));
        received += n;

        if (received == total)
            return static_cast<std::uint32_t> (total);

        size = readReport (wait);
    }
}

} // namespace keyflash
