#pragma once

#include "core/HidDevice.h"
#include "core/PackSections.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace keyflash
{

// The flash driver of one data pack of an update file. Its update runs as
// steps: 0 the handshake, 1 to n the blocks 0 to n - 1, n + 1 the check.
// The base holds what every chip family shares: the pack's settings text and
// image, the handshake, the checksum query, the closing command, the number
// parser and the sums.
class AXUpdate
{
public:
    AXUpdate (PackSections pack, HidDevice& link);
    virtual ~AXUpdate() = default;

    AXUpdate (const AXUpdate&) = delete;
    AXUpdate& operator= (const AXUpdate&) = delete;

    // Reads the settings and the image and prepares the blocks.
    virtual bool Load() = 0;
    virtual bool WriteBlock (std::uint32_t block) = 0;
    virtual bool Verify() = 0;
    virtual bool Connect (std::int32_t attempts);

    // Blocks + 2; 0 until `Load` succeeded.
    std::int32_t GetStepCount() const noexcept { return stepCount; }

    bool VerifyChecksum (std::uint32_t address, std::uint32_t length, std::uint16_t sum);

    // Tells the keyboard the result and closes the link in any case.
    bool Finish (bool ok);

    const std::vector<std::uint8_t>& GetImage() const noexcept { return dataBuffer; }

    static bool ParseNumber (std::string_view text, std::uint32_t& value);
    static bool ParseHex (std::string_view digits, std::uint32_t& value);
    static std::uint32_t ParseDecimal (std::string_view text) noexcept;

    static std::uint16_t WordSum16 (const std::uint8_t* bytes, std::size_t count) noexcept;
    static std::uint16_t ByteSum16 (const std::uint8_t* bytes, std::size_t count) noexcept;
    std::uint16_t ImageWordSum16() const noexcept;

protected:
    virtual bool CheckConfig() = 0;
    virtual bool PrepareData() = 0;

    // The pack's settings text.
    const std::vector<std::uint8_t>& SettingsText() const noexcept { return settingsText; }

    // Takes the pack's image as the one to write; false when it is empty.
    bool ReadImage();

    // The handshake with the chip code.
    std::array<std::uint8_t, 4> HandshakePacket() const noexcept;

    // Sends one packet. A write is bounded by the system's own time-out of
    // the report's transfer, not by the caller: what the drivers wait for is
    // the reply, which each bounds when it receives.
    bool SendPacket (const std::uint8_t* packet, std::uint32_t length);

    // One complete reply of at most `capacity` bytes: its length, or nothing.
    std::optional<std::uint32_t> ReceivePacket (std::uint8_t* buffer, std::uint32_t capacity);
    std::optional<std::uint32_t> ReceivePacket (std::uint8_t* buffer, std::uint32_t capacity, std::chrono::milliseconds timeout);

    // True only for a reply of exactly `size` bytes.
    bool ReceiveReply (std::uint8_t* buffer, std::uint32_t size,
                       std::optional<std::chrono::milliseconds> timeout = std::nullopt);

    // Receives one byte and compares it.
    bool ReceiveByte (std::uint8_t expected, std::optional<std::chrono::milliseconds> timeout = std::nullopt);

    const std::vector<std::uint8_t> settingsText;
    std::vector<std::uint8_t> dataBuffer;
    std::int64_t dataSize = 0;
    std::uint16_t checkSum = 0;
    std::int32_t stepCount = 0;
    HidDevice& hidDevice;
    std::uint32_t chipType = 0;
};

} // namespace keyflash
