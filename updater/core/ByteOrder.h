/*
 * Reads and writes unsigned 16- and 32-bit values as little-endian bytes, lowest byte first, so
 * packet and file layouts do not depend on the host's byte order. The caller must supply at least
 * two or four bytes.
 */
#pragma once

#include <cstdint>

namespace keyflash
{

inline std::uint32_t readLE32 (const std::uint8_t* bytes) noexcept
{
    return static_cast<std::uint32_t> (bytes[0])
         | static_cast<std::uint32_t> (bytes[1]) << 8
         | static_cast<std::uint32_t> (bytes[2]) << 16
         | static_cast<std::uint32_t> (bytes[3]) << 24;
}

inline std::uint16_t readLE16 (const std::uint8_t* bytes) noexcept
{
    return static_cast<std::uint16_t> (bytes[0] | bytes[1] << 8);
}

inline void writeLE32 (std::uint8_t* bytes, std::uint32_t value) noexcept
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t> (value >> (8 * i));
}

inline void writeLE16 (std::uint8_t* bytes, std::uint16_t value) noexcept
{
    bytes[0] = static_cast<std::uint8_t> (value);
    bytes[1] = static_cast<std::uint8_t> (value >> 8);
}

} // namespace keyflash
