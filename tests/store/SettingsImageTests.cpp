/*
 * Tests the in-memory image layer: layout offsets, the one-byte checksums at byte 8 of each block,
 * multi validation, putMulti, byteSum, markClean and the 16-byte multi name field. A checksum is
 * the low 8 bits of the sum of a block's bytes from offset 10 to its end, which sumFrom10 computes
 * independently. taggedImage builds a bank that passes validation, so a single change can be shown
 * to break it.
 */
#include <gtest/gtest.h>

#include "store/MultiName.h"
#include "store/SettingsImage.h"

#include <cstring>
#include <memory>

namespace
{
    uint8_t sumFrom10 (const uint8_t* block, size_t size)
    {
        unsigned sum = 0;
        // Starts at 10, past the checksum at 8 and byte 9; the cast keeps only the low 8 bits.
        for (size_t i = 10; i < size; ++i)
            sum += block[i];
        return static_cast<uint8_t> (sum);
    }

    // A bank whose multis carry tags, slot numbers, a little content and fresh checksums.
    std::unique_ptr<SettingsImage> taggedImage()
    {
        auto image = std::make_unique<SettingsImage>();
        std::memcpy (image->global.bytes, "GLB ", 4);

        for (int i = 0; i < MultiBank::capacity; ++i)
        {
            auto& multi = image->bank.multis[i];
            std::memcpy (multi.head, "MULT", 4);
            multi.head[4] = 128;
            multi.head[40] = static_cast<uint8_t> (i * 7);

            for (int z = 0; z < MultiBlock::zoneCount; ++z)
            {
                std::memcpy (multi.zones[z].bytes, "ZONE", 4);
                multi.zones[z].bytes[4] = 128;
                multi.zones[z].bytes[100 + z] = static_cast<uint8_t> (i + z);
            }

            // Slot numbers are set before markClean because byte 15 lies in the checksummed range.
            setMultiNumber (multi, i);
        }

        markClean (*image);
        return image;
    }
}

TEST (SettingsImage, NewImageIsZeroWithCount128)
{
    auto image = std::make_unique<SettingsImage>();
    EXPECT_EQ (multiCount (image->bank), 128);
    EXPECT_EQ (byteSum (*image), 0);

    const auto* bytes = reinterpret_cast<const uint8_t*> (image.get());
    for (size_t i = 0; i < SettingsImage::fileSize; ++i)
        ASSERT_EQ (bytes[i], 0) << "at " << i;
}

TEST (SettingsImage, LayoutOffsets)
{
    auto image = std::make_unique<SettingsImage>();
    auto* base = reinterpret_cast<uint8_t*> (image.get());

    // Global at 0, multi i at 4096 + 8192·i (127 gives 1044480), zone z at 128 + 1952·z within its
    // multi.
    EXPECT_EQ (globalBytes (*image), base);
    EXPECT_EQ (multiBytes (multiAt (image->bank, 0)), base + 4096);
    EXPECT_EQ (multiBytes (multiAt (image->bank, 127)), base + 4096 + 127 * 8192);
    EXPECT_EQ (multiAt (image->bank, 5)->zones[2].bytes, multiBytes (multiAt (image->bank, 5)) + 128 + 2 * 1952);
}

TEST (SettingsImage, ChecksumCoversBytesFrom10ToTheEnd)
{
    struct Case { size_t offset; bool changesSum; };
    // Offsets 8 and 9 are outside the sum, 10 is the first byte counted, and 1951 is the last byte
    // of a 1952-byte zone.
    const Case cases[] = { { 8, false }, { 9, false }, { 10, true }, { 15, true }, { 1951, true } };

    for (const auto& c : cases)
    {
        ZoneBlock zone {};
        zoneChecksum (zone);
        const auto before = zone.bytes[8];

        zone.bytes[c.offset] = static_cast<uint8_t> (zone.bytes[c.offset] + 3);
        zoneChecksum (zone);
        EXPECT_EQ (zone.bytes[8] != before, c.changesSum) << "offset " << c.offset;
    }
}

TEST (SettingsImage, GlobalChecksumSumsTheWholeBlock)
{
    auto image = std::make_unique<SettingsImage>();
    image->global.bytes[20] = 100;
    image->global.bytes[4095] = 200;   // in the tail that never travels
    globalChecksum (*image);

    // 100 + 200 = 300, stored as 300 mod 256 = 44.
    EXPECT_EQ (image->global.bytes[8], static_cast<uint8_t> (300));
    EXPECT_EQ (image->global.bytes[8], sumFrom10 (image->global.bytes, GlobalBlock::size));
}

TEST (SettingsImage, MultiChecksumSumsZonesFirst)
{
    auto image = taggedImage();
    auto& multi = image->bank.multis[3];
    const uint8_t zoneSumsBefore[] = { multi.zones[0].bytes[8], multi.zones[1].bytes[8],
                                       multi.zones[2].bytes[8], multi.zones[3].bytes[8] };
    const auto multiSumBefore = multi.head[8];

    multi.zones[2].bytes[700] = 42;
    EXPECT_FALSE (multiValid (multi));
    // Only zone 2's checksum changes; the head sum over the whole 8192-byte multi then takes in
    // the fresh zone checksums, which is why zones come first.
    multiChecksum (multi);

    EXPECT_TRUE (multiValid (multi));
    EXPECT_EQ (multi.zones[0].bytes[8], zoneSumsBefore[0]);
    EXPECT_EQ (multi.zones[1].bytes[8], zoneSumsBefore[1]);
    EXPECT_NE (multi.zones[2].bytes[8], zoneSumsBefore[2]);
    EXPECT_EQ (multi.zones[3].bytes[8], zoneSumsBefore[3]);
    EXPECT_NE (multi.head[8], multiSumBefore);
    EXPECT_EQ (multi.head[8], sumFrom10 (multiBytes (&multi), MultiBlock::size));
}

TEST (SettingsImage, MultiValidChecksEveryBlock)
{
    auto image = taggedImage();
    EXPECT_TRUE (multiValid (image->bank.multis[0]));

    for (int z = 0; z < 4; ++z)
    {
        auto copy = image->bank.multis[0];
        // Bumping any one zone checksum must invalidate the multi.
        copy.zones[z].bytes[8] = static_cast<uint8_t> (copy.zones[z].bytes[8] + 1);
        EXPECT_FALSE (multiValid (copy)) << "zone " << z;
    }

    auto copy = image->bank.multis[0];
    copy.head[8] = static_cast<uint8_t> (copy.head[8] + 1);
    EXPECT_FALSE (multiValid (copy));
}

TEST (SettingsImage, PutMultiRefusesBadIndexOrInvalidMulti)
{
    auto image = taggedImage();
    const auto bankBefore = std::make_unique<SettingsImage> (*image);

    auto badZone = image->bank.multis[3];
    badZone.zones[1].bytes[8] = static_cast<uint8_t> (badZone.zones[1].bytes[8] + 1);

    struct Case { MultiBlock multi; int index; };
    // Index 128 is one past capacity, -1 is below it, and badZone carries a wrong checksum in zone
    // 1.
    const Case cases[] = { { image->bank.multis[3], 128 }, { image->bank.multis[3], -1 }, { badZone, 9 } };

    for (auto c : cases)
    {
        const auto given = c.multi;
        EXPECT_FALSE (putMulti (image->bank, c.multi, c.index)) << "index " << c.index;
        // A refused put changes neither the given multi nor the image.
        EXPECT_EQ (std::memcmp (&c.multi, &given, sizeof given), 0);
        EXPECT_EQ (std::memcmp (image.get(), bankBefore.get(), sizeof (SettingsImage)), 0);
    }
}

TEST (SettingsImage, PutMultiRenumbersAndLeavesChecksumsStale)
{
    auto image = taggedImage();
    auto multi = image->bank.multis[3];

    ASSERT_TRUE (putMulti (image->bank, multi, 9));

    const auto& slot = image->bank.multis[9];
    EXPECT_EQ (slot.head[15], 9);
    for (const auto& zone : slot.zones)
        EXPECT_EQ (zone.bytes[15], 9);
    EXPECT_EQ (multi.head[15], 9);               // the caller's buffer is renumbered too
    EXPECT_EQ (slot.head[40], 3 * 7);            // the content came from slot 3
    // Byte 15 is checksummed, so renumbering leaves checksums stale until normaliseBank.
    EXPECT_FALSE (multiValid (slot));

    normaliseBank (image->bank);
    EXPECT_TRUE (multiValid (image->bank.multis[9]));
    EXPECT_TRUE (validateBank (image->bank));
}

TEST (SettingsImage, ValidateBankNeedsEveryTag)
{
    auto image = taggedImage();
    EXPECT_TRUE (validateBank (image->bank));

    image->bank.multis[127].head[3] = 'X';
    // normaliseBank refreshes checksums but does not restore a tag, so validation still fails on
    // multi 127.
    normaliseBank (image->bank);
    EXPECT_FALSE (validateBank (image->bank));
}

TEST (SettingsImage, ByteSumCountsGlobalAndTheCountedMultis)
{
    auto image = std::make_unique<SettingsImage>();
    image->global.bytes[4095] = 255;
    image->bank.multis[0].head[100] = 1;
    image->bank.multis[127].tail[255] = 200;
    // 255 + 1 + 200 = 456: the global block and each counted multi are summed.
    EXPECT_EQ (byteSum (*image), 456);

    setMultiCount (image->bank, 127);
    // With count 127, multi 127 drops out: 456 − 200 = 256.
    EXPECT_EQ (byteSum (*image), 256);
    setMultiCount (image->bank, 128);

    auto* bytes = reinterpret_cast<uint8_t*> (image.get());
    std::memset (bytes, 0xff, SettingsImage::fileSize);
    // 255 × 1052672 = 268431360, which fits in int32.
    EXPECT_EQ (byteSum (*image), 255 * static_cast<int32_t> (SettingsImage::fileSize));
}

TEST (SettingsImage, MarkCleanMakesEveryChecksumFresh)
{
    auto image = taggedImage();
    image->global.bytes[30] = 9;
    image->bank.multis[50].zones[3].bytes[600] = 1;
    setMultiCount (image->bank, 3);

    markClean (*image);

    // markClean also resets the count to 128.
    EXPECT_EQ (multiCount (image->bank), 128);
    EXPECT_EQ (image->global.bytes[8], sumFrom10 (image->global.bytes, GlobalBlock::size));
    EXPECT_TRUE (validateBank (image->bank));
}

TEST (MultiName, SixteenCharactersFillTheFieldWithoutNul)
{
    MultiBlock multi {};
    // 19 characters are cut to 16 with no terminator; byte 32, past the field, stays 0.
    storeMultiName (multi, "ABCDEFGHIJKLMNOPQRS");

    EXPECT_EQ (std::memcmp (multi.head + 16, "ABCDEFGHIJKLMNOP", 16), 0);
    EXPECT_EQ (multi.head[32], 0);
    EXPECT_EQ (multiNameOf (multi), "ABCDEFGHIJKLMNOP");
}

TEST (MultiName, ShortNamesArePaddedAndBytesAreLatin1)
{
    MultiBlock multi {};
    std::memset (multi.head + 16, 'x', 16);
    storeMultiName (multi, juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xe2\x82\xac")));

    // A character within Latin-1 becomes its single byte, one outside it becomes '?', and the rest
    // of the field is zeroed over the 'x' fill.
    const uint8_t expected[16] = { 'C', 'a', 'f', 0xe9, ' ', '?' };
    EXPECT_EQ (std::memcmp (multi.head + 16, expected, 16), 0);
    EXPECT_EQ (multiNameOf (multi), juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 ?")));
}
