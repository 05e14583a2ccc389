#pragma once

#include <cstddef>
#include <vector>

#include "C_Package.h"

// 8-bit block bytes in groups of seven become a bits byte (the top bit of the
// group's byte j in bit 6 - j) followed by the seven bytes with their top bit cleared.
namespace SevenBit
{
    constexpr size_t packedSize (size_t n) noexcept    { return n + (n + 6) / 7; }

    constexpr size_t multiBytes = 8192;
    constexpr size_t globalBytes = 4096;
    constexpr size_t globalTail = 3968;       // the part of the global block that never travels
    constexpr size_t packageSize = 96;

    constexpr size_t packedMulti = packedSize (multiBytes);                   // 9363
    constexpr size_t packedGlobal = packedSize (globalBytes - globalTail);    // 147
}

MidiBytes pack7Bit (const uint8_t* data, size_t n);

// Always exactly n bytes: bytes that did not arrive are 0, and nothing past
// the packed bytes given is read.
MidiBytes unpack7Bit (const uint8_t* packed, size_t packedSize, size_t n);

// The packed form of the first 8192 - tail (multi) or 4096 - tail (global)
// bytes of a block, as one package numbered -1.
C_Package packMulti (const uint8_t* block, size_t tail);
C_Package packGlobal (const uint8_t* block, size_t tail);

// Packages of 96 bytes numbered from 1, the last holding the rest.
std::vector<C_Package> splitIntoPackages (const C_Package& whole);

// The received packages' data in list order, unpacked to n bytes.
MidiBytes assembleReceived (const std::vector<C_Package>& packages, size_t n);

// The number of data bytes the packages hold together.
size_t packedBytesIn (const std::vector<C_Package>& packages) noexcept;
