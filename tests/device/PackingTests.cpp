/*
 * Checks the seven-bit packing that lets eight-bit data travel inside SysEx: pack7Bit and
 * unpack7Bit for any buffer, packMulti and packGlobal for whole blocks, and splitIntoPackages with
 * assembleReceived for numbered packages. Each group of up to seven input bytes becomes a leading
 * byte of their top bits followed by the bytes with the top bit cleared, so n bytes pack into n +
 * ceil (n / 7). Random inputs come from a seeded mt19937, so every run sees the same bytes.
 */
#include <gtest/gtest.h>

#include <random>

#include "device/SevenBitPacking.h"
#include "support/device/Hex.h"

namespace
{
    // Deterministic per seed, so a failing length reproduces exactly.
    MidiBytes randomBytes (size_t n, unsigned seed)
    {
        std::mt19937 random (seed);
        MidiBytes bytes (n);
        for (auto& b : bytes)
            b = static_cast<uint8_t> (random());
        return bytes;
    }
}

TEST (SevenBitPacking, PacksTheTopBitsIntoALeadingByte)
{
    const auto input = fromHex ("FF 00 80 7F 01 81 40");
    const auto packed = pack7Bit (input.data(), input.size());

    // The top bits of the seven inputs are 1 0 1 0 0 1 0, first byte highest, giving 1010010 or
    // 52; each byte then follows with its top bit cleared.
    EXPECT_EQ (hex (packed), "52 7F 00 00 7F 01 01 40");
    EXPECT_EQ (hex (unpack7Bit (packed.data(), packed.size(), input.size())), hex (input));
}

TEST (SevenBitPacking, RoundTripsEveryLengthOfTheLastGroup)
{
    // Lengths 1 to 22 cover every size of a last, partial group several times over.
    for (size_t n = 1; n <= 22; ++n)
    {
        const auto input = randomBytes (n, static_cast<unsigned> (n));
        const auto packed = pack7Bit (input.data(), n);

        // E.g. n = 8 gives 8 + 14 / 7 = 10: a full group of eight bytes and a group of two.
        EXPECT_EQ (packed.size(), n + (n + 6) / 7) << n;
        EXPECT_EQ (unpack7Bit (packed.data(), packed.size(), n), input) << n;
    }
}

TEST (SevenBitPacking, RoundTripsAWholeMultiInto9363SevenBitBytes)
{
    const auto multi = randomBytes (8192, 61);
    const auto whole = packMulti (multi.data(), 0);

    // 8192 + ceil (8192 / 7) = 8192 + 1171 = 9363.
    ASSERT_EQ (whole.length, 9363);
    EXPECT_EQ (whole.number, -1);
    // Every packed byte has its top bit clear, as SysEx data requires.
    EXPECT_TRUE (std::all_of (whole.bytes.begin(), whole.bytes.end(), [] (uint8_t b) { return b < 0x80; }));

    const auto packages = splitIntoPackages (whole);
    EXPECT_EQ (assembleReceived (packages, 8192), multi);
}

TEST (SevenBitPacking, PacksOnlyTheTravellingPartOfTheGlobalBlock)
{
    auto global = randomBytes (4096, 7);
    const auto whole = packGlobal (global.data(), SevenBit::globalTail);
    // Only the first 128 of the 4096 bytes travel: 128 + 19 = 147.
    ASSERT_EQ (whole.length, 147);

    // A byte beyond the first 128 is flipped to show packGlobal never reads it.
    global[200] ^= 0xFF;    // beyond byte 127: not part of the transfer
    EXPECT_EQ (packGlobal (global.data(), SevenBit::globalTail).bytes, whole.bytes);

    const auto back = assembleReceived (splitIntoPackages (whole), 128);
    EXPECT_TRUE (std::equal (back.begin(), back.end(), global.begin()));
}

TEST (SevenBitPacking, UnpackStopsAtTheBytesReceivedAndAlwaysYieldsTheRequestedSize)
{
    const auto input = randomBytes (128, 3);
    const auto packed = pack7Bit (input.data(), input.size());

    for (size_t received : { size_t { 0 }, size_t { 1 }, size_t { 5 }, size_t { 8 }, size_t { 96 }, size_t { 146 } })
    {
        // A buffer of exactly the received size, so a read past it is caught by the sanitizers.
        const MidiBytes partial (packed.begin(), packed.begin() + static_cast<std::ptrdiff_t> (received));
        const auto out = unpack7Bit (partial.data(), partial.size(), 128);

        ASSERT_EQ (out.size(), 128u) << received;
        // Each full group of eight received bytes yields seven, and a partial group of k bytes
        // yields k - 1: received 146 gives 18 * 7 + 1 = 127, received 5 gives 4.
        const auto complete = received / 8 * 7 + (received % 8 > 0 ? received % 8 - 1 : 0);
        EXPECT_TRUE (std::equal (out.begin(), out.begin() + static_cast<std::ptrdiff_t> (complete), input.begin())) << received;
        // Past the complete bytes the output is zero-filled up to the requested 128.
        EXPECT_TRUE (std::all_of (out.begin() + static_cast<std::ptrdiff_t> (complete), out.end(), [] (uint8_t b) { return b == 0; })) << received;
    }
}

TEST (SevenBitPacking, SplitsIntoNumberedPackagesOfAtMost96Bytes)
{
    // Each package holds at most 96 bytes: 147 splits into 96 and 51, and zero length gives no
    // packages.
    const struct { size_t length; std::vector<int> sizes; } cases[] = {
        { 9363, {} },       // checked below: 97 of 96 and one of 51
        { 147, { 96, 51 } },
        { 192, { 96, 96 } },
        { 96, { 96 } },
        { 1, { 1 } },
        { 0, {} },
    };

    for (const auto& c : cases)
    {
        C_Package whole;
        whole.bytes = randomBytes (c.length, 11);
        // Masked to seven bits, as a packed block would be.
        for (auto& b : whole.bytes)
            b &= 0x7F;
        whole.length = static_cast<int16_t> (c.length);

        const auto packages = splitIntoPackages (whole);
        auto expectedSizes = c.sizes;

        if (c.length == 9363)
        {
            expectedSizes.assign (97, 96);
            expectedSizes.push_back (51);
        }

        ASSERT_EQ (packages.size(), expectedSizes.size()) << c.length;
        MidiBytes joined;

        for (size_t i = 0; i < packages.size(); ++i)
        {
            // Packages are numbered from 1, in order.
            EXPECT_EQ (packages[i].number, static_cast<int> (i) + 1);
            EXPECT_EQ (packages[i].length, expectedSizes[i]);
            EXPECT_EQ (packages[i].bytes.size(), static_cast<size_t> (expectedSizes[i]));
            joined.insert (joined.end(), packages[i].bytes.begin(), packages[i].bytes.end());
        }

        // Joined in order, the packages give back the whole block exactly.
        EXPECT_EQ (joined, whole.bytes) << c.length;
    }
}
