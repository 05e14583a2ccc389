/*
 * Implements the chip-independent part of a flash driver: the constructor moves the pack's
 * settings text and image into the object, and the link methods build fixed-layout packets for the
 * HID device and check the keyboard's replies. `Connect` must succeed before the checksum query,
 * and `Finish` ends the session by closing the link. The parsers turn settings values into
 * numbers, and the 16-bit sums give the values that checksum replies are compared against.
 * `ImageWordSum16` reads `dataSize`, which only `ReadImage` sets, so it returns 0 until the image
 * has been read.
 */
#include "core/AXUpdate.h"

#include "core/ByteOrder.h"
#include "core/Text.h"
#include "core/UpdateProtocol.h"

#include <algorithm>
#include <array>

namespace keyflash
{

AXUpdate::AXUpdate (PackSections pack, HidDevice& link)
    : settingsText (std::move (pack.settings)), dataBuffer (std::move (pack.image)), hidDevice (link)
{
}

//==============================================================================
bool AXUpdate::Connect (std::int32_t attempts)
{
    // `EnsureConnected` runs first, so a zero or negative count still opens the link but sends
    // nothing.
    if (! hidDevice.EnsureConnected() || attempts < 1)
        return false;

    const auto handshake = HandshakePacket();

    // A failed write, a short read or a wrong reply byte just starts the next attempt, with no
    // wait in between.
    for (std::int32_t attempt = 0; attempt < attempts; ++attempt)
    {
        std::uint8_t reply = 0;

        if (hidDevice.Write (handshake.data(), handshake.size())
            && hidDevice.Read (&reply, 1) == 1u
            && reply == protocol::accepted)
            return true;
    }

    return false;
}

std::array<std::uint8_t, 4> AXUpdate::HandshakePacket() const noexcept
{
    // Only the low byte of `chipType` is sent; for example, 0x101 goes out as 0x01.
    return { protocol::handshakeCommand, protocol::handshakeCode[0], protocol::handshakeCode[1],
             static_cast<std::uint8_t> (chipType) };
}

bool AXUpdate::VerifyChecksum (std::uint32_t address, std::uint32_t length, std::uint16_t sum)
{
    // Layout: command byte, then address and length as little-endian 32-bit values; an address of
    // 0x1000 fills bytes 1 to 4 with 00 10 00 00.
    std::array<std::uint8_t, 10> query {};
    query[0] = protocol::checksumCommand;
    writeLE32 (query.data() + 1, address);
    writeLE32 (query.data() + 5, length);

    std::array<std::uint8_t, 11> reply {};

    if (! hidDevice.Write (query.data(), query.size()) || hidDevice.Read (reply.data(), reply.size()) != reply.size())
        return false;

    // The reply must echo all nine query bytes, so it belongs to this address and length, and it
    // must carry the sum little-endian in bytes 9 and 10.
    return std::equal (query.begin(), query.begin() + 9, reply.begin())
        && readLE16 (reply.data() + 9) == sum;
}

bool AXUpdate::Finish (bool ok)
{
    // If the link cannot be opened, this returns at once and neither the result is sent nor
    // `Close` is called.
    if (! hidDevice.EnsureConnected())
        return false;

    const std::array<std::uint8_t, 4> finish { protocol::finishCommand,
                                               ok ? protocol::finishSucceeded : protocol::finishFailed, 0, 0 };
    std::array<std::uint8_t, 4> reply {};

    // Success means the keyboard echoed all four bytes unchanged.
    const bool echoed = hidDevice.Write (finish.data(), finish.size())
                     && hidDevice.Read (reply.data(), reply.size()) == reply.size()
                     && reply == finish;

    hidDevice.Close();
    return echoed;
}

//==============================================================================
bool AXUpdate::ParseNumber (std::string_view text, std::uint32_t& value)
{
    if (text.empty())
        return false;

    // A single character is checked before trimming, so "7" gives 7 and a lone space gives false.
    if (text.size() == 1)
    {
        if (text[0] < '0' || text[0] > '9')
            return false;

        value = static_cast<std::uint32_t> (text[0] - '0');
        return true;
    }

    text = trimmed (text);

    const bool prefixed = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const bool suffixed = ! text.empty() && (text.back() == 'h' || text.back() == 'H');

    // "10h" gives 16, and "0x1Fh" loses both marks and gives 31; "0x" alone leaves no digits and
    // is rejected.
    if (prefixed || suffixed)
    {
        auto digits = text;

        if (prefixed)
            digits.remove_prefix (2);

        if (suffixed && ! digits.empty())
            digits.remove_suffix (1);

        return ParseHex (digits, value);
    }

    value = ParseDecimal (text);
    return true;
}

bool AXUpdate::ParseHex (std::string_view digits, std::uint32_t& value)
{
    if (digits.empty())
        return false;

    std::uint32_t result = 0;

    for (const auto c : digits)
    {
        std::uint32_t digit = 0;

        if (c >= '0' && c <= '9')      digit = static_cast<std::uint32_t> (c - '0');
        else if (c >= 'a' && c <= 'f') digit = static_cast<std::uint32_t> (c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') digit = static_cast<std::uint32_t> (c - 'A' + 10);
        else                           return false;

        // There is no overflow check, so more than eight digits keep only the low 32 bits.
        result = result * 16u + digit;
    }

    value = result;
    return true;
}

std::uint32_t AXUpdate::ParseDecimal (std::string_view text) noexcept
{
    // Lenient on purpose: any character counts as code - '0'.
    const auto valueOf = [] (std::string_view run)
    {
        std::uint32_t value = 0;

        for (const auto c : run)
            value = value * 10u + (static_cast<std::uint32_t> (static_cast<unsigned char> (c)) - 48u);

        return value;
    };

    const auto allButLast = text.empty() ? text : text.substr (0, text.size() - 1);

    // A K or M anywhere in the text selects the multiplier, but only the last character is
    // dropped: "4K" gives 4 * 1024 = 4096.
    if (text.find_first_of ("Kk") != std::string_view::npos)
        return valueOf (allButLast) * 1024u;

    if (text.find_first_of ("Mm") != std::string_view::npos)
        return valueOf (allButLast) * 1024u * 1024u;

    return valueOf (text);
}

std::uint16_t AXUpdate::WordSum16 (const std::uint8_t* bytes, std::size_t count) noexcept
{
    if (bytes == nullptr)
        return 0;

    std::uint32_t sum = 0;

    // An odd trailing byte is skipped: with a count of 5, only the words at offsets 0 and 2 are
    // added.
    for (std::size_t i = 0; i + 1 < count; i += 2)
        sum += readLE16 (bytes + i);

    // Truncating the 32-bit sum keeps it modulo 65536, the same as a 16-bit wrapping sum.
    return static_cast<std::uint16_t> (sum);
}

std::uint16_t AXUpdate::ByteSum16 (const std::uint8_t* bytes, std::size_t count) noexcept
{
    if (bytes == nullptr)
        return 0;

    std::uint32_t sum = 0;

    for (std::size_t i = 0; i < count; ++i)
        sum += bytes[i];

    return static_cast<std::uint16_t> (sum);
}

std::uint16_t AXUpdate::ImageWordSum16() const noexcept
{
    // `dataSize` is 0 until `ReadImage` runs, so the sum stays 0 until then; an image of one byte
    // also gives 0.
    return dataSize < 2 ? 0 : WordSum16 (dataBuffer.data(), dataBuffer.size());
}

//==============================================================================
bool AXUpdate::ReadImage()
{
    dataSize = static_cast<std::int64_t> (dataBuffer.size());
    return ! dataBuffer.empty();
}

bool AXUpdate::SendPacket (const std::uint8_t* packet, std::uint32_t length)
{
    return hidDevice.Write (packet, length);
}

std::optional<std::uint32_t> AXUpdate::ReceivePacket (std::uint8_t* buffer, std::uint32_t capacity)
{
    return hidDevice.Read (buffer, capacity);
}

std::optional<std::uint32_t> AXUpdate::ReceivePacket (std::uint8_t* buffer, std::uint32_t capacity, std::chrono::milliseconds timeout)
{
    return hidDevice.Read (buffer, capacity, timeout);
}

bool AXUpdate::ReceiveReply (std::uint8_t* buffer, std::uint32_t size, std::optional<std::chrono::milliseconds> timeout)
{
    // An empty optional never equals `size`, so a missing reply counts as a failure, just as a
    // short one does.
    const auto length = timeout ? ReceivePacket (buffer, size, *timeout) : ReceivePacket (buffer, size);
    return length == size;
}

bool AXUpdate::ReceiveByte (std::uint8_t expected, std::optional<std::chrono::milliseconds> timeout)
{
    std::uint8_t reply = 0;
    return ReceiveReply (&reply, 1, timeout) && reply == expected;
}

} // namespace keyflash
