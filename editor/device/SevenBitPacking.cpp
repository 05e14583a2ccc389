/*
 * Converts 8-bit blocks into the 7-bit packed form that a system-exclusive message can carry, and
 * back again, and cuts the packed form into numbered packages. pack7Bit writes one bits byte for
 * each group of up to seven bytes, followed by the group's low seven bits, and unpack7Bit walks
 * the result in 8-byte strides. packMulti and packGlobal pack the front of a block into one
 * package. splitIntoPackages slices that package into 96-byte packages. assembleReceived joins the
 * received packages in list order and unpacks them to a requested length.
 */
#include "SevenBitPacking.h"

#include <algorithm>
#include <numeric>

MidiBytes pack7Bit (const uint8_t* data, size_t n)
{
    MidiBytes packed;
    packed.reserve (SevenBit::packedSize (n));

    for (size_t groupStart = 0; groupStart < n; groupStart += 7)
    {
        // Only the last group can be short. With n = 10 the second group holds 3 bytes, so the
        // output is 1 + 7 + 1 + 3 = 12 bytes, which is packedSize(10).
        const auto groupLength = std::min<size_t> (7, n - groupStart);
        const auto bitsAt = packed.size();
        packed.push_back (0);

        for (size_t j = 0; j < groupLength; ++j)
        {
            const auto byte = data[groupStart + j];
            // Byte j's top bit lands in bit 6 - j, so byte 0 sets 0x40 and byte 6 sets 0x01.
            packed[bitsAt] |= static_cast<uint8_t> ((byte >> 7) << (6 - j));
            packed.push_back (byte & 0x7F);
        }
    }

    return packed;
}

MidiBytes unpack7Bit (const uint8_t* packed, size_t packedSize, size_t n)
{
    MidiBytes out (n, 0);
    size_t produced = 0;

    // Stops once n bytes are produced or the packed input runs out; any output bytes not reached
    // keep their 0.
    for (size_t bitsAt = 0; bitsAt < packedSize && produced < n; bitsAt += 8)
    {
        const auto bits = packed[bitsAt];

        // The bound on bitsAt + 1 + j stops a truncated last group from reading past packedSize.
        for (size_t j = 0; j < 7 && produced < n && bitsAt + 1 + j < packedSize; ++j)
        {
            const auto topBit = (bits >> (6 - j)) & 1;
            out[produced++] = static_cast<uint8_t> ((topBit << 7) | (packed[bitsAt + 1 + j] & 0x7F));
        }
    }

    return out;
}

namespace
{
    C_Package packFirst (const uint8_t* block, size_t blockSize, size_t tail)
    {
        C_Package whole;
        // The tail is clamped to the block size, so an oversized tail packs nothing instead of
        // wrapping. For example, the global block with tail 3968 packs 128 bytes into 147.
        whole.bytes = pack7Bit (block, blockSize - std::min (tail, blockSize));
        whole.length = static_cast<int16_t> (whole.bytes.size());
        return whole;
    }
}

C_Package packMulti (const uint8_t* block, size_t tail)    { return packFirst (block, SevenBit::multiBytes, tail); }
C_Package packGlobal (const uint8_t* block, size_t tail)   { return packFirst (block, SevenBit::globalBytes, tail); }

std::vector<C_Package> splitIntoPackages (const C_Package& whole)
{
    std::vector<C_Package> packages;
    // Uses the smaller of length (a negative length counts as 0) and the bytes actually held, so a
    // length larger than the data never reads past it.
    const auto total = std::min<size_t> (static_cast<size_t> (std::max<int> (whole.length, 0)), whole.bytes.size());

    for (size_t offset = 0; offset < total; offset += SevenBit::packageSize)
    {
        C_Package package;
        package.number = static_cast<int> (packages.size()) + 1;
        // The last package holds the remainder. For example, 147 bytes give packages of 96 and 51,
        // and 9363 bytes give 97 full packages and a last one of 51.
        const auto length = std::min (SevenBit::packageSize, total - offset);
        package.length = static_cast<int16_t> (length);
        package.bytes.assign (whole.bytes.begin() + static_cast<std::ptrdiff_t> (offset),
                              whole.bytes.begin() + static_cast<std::ptrdiff_t> (offset + length));
        packages.push_back (std::move (package));
    }

    return packages;
}

size_t packedBytesIn (const std::vector<C_Package>& packages) noexcept
{
    return std::accumulate (packages.begin(), packages.end(), size_t { 0 },
                            [] (size_t sum, const C_Package& p) { return sum + p.bytes.size(); });
}

MidiBytes assembleReceived (const std::vector<C_Package>& packages, size_t n)
{
    MidiBytes packed;
    packed.reserve (packedBytesIn (packages));

    for (const auto& package : packages)
        packed.insert (packed.end(), package.bytes.begin(), package.bytes.end());

    // Packages that never arrived shorten the packed input, so the end of the n bytes stays 0.
    return unpack7Bit (packed.data(), packed.size(), n);
}
