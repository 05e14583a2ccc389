/*
 * Checks the embedded built-in settings image byte for byte against the store's layout rules. It
 * reads the image raw, so every checksum and slot number is tested as stored. rawBuiltIn copies
 * the resource straight into a SettingsImage, and sizeField reads a block's little-endian size
 * word from bytes 4 to 7. The tests then check the total size, tags, slot numbers, checksums,
 * names, the settings that multis 8 to 127 share with multi 0, and a set of sampled bytes.
 */
#include <gtest/gtest.h>

#include "StoreFixtures.h"
#include "store/MultiName.h"

// The generated built-in image checked against the store's own rules, as raw
// bytes (loading it would recompute the checksums).
namespace
{
    std::unique_ptr<SettingsImage> rawBuiltIn()
    {
        auto image = std::make_unique<SettingsImage>();
        const auto bytes = builtInBytes();
        // Copies fileSize bytes over the whole struct, so it relies on the resource being exactly
        // that long, which HasTheSettingsFileSize checks.
        std::memcpy (reinterpret_cast<uint8_t*> (image.get()), bytes.data(), SettingsImage::fileSize);
        return image;
    }

    uint32_t sizeField (const uint8_t* block)
    {
        return static_cast<uint32_t> (block[4] | (block[5] << 8) | (block[6] << 16) | (block[7] << 24));
    }
}

TEST (FactoryImage, HasTheSettingsFileSize)
{
    EXPECT_EQ (static_cast<size_t> (BinaryData::Global_Multi_binSize), SettingsImage::fileSize);
    // 4096 global bytes plus 128 multis of 8192 bytes each: 4096 + 1048576 = 1052672.
    EXPECT_EQ (SettingsImage::fileSize, 1052672u);
}

TEST (FactoryImage, EveryBlockHasItsTagSizeSlotAndChecksum)
{
    auto image = rawBuiltIn();

    EXPECT_TRUE (hasTag (image->global.bytes, "GLB "));
    EXPECT_EQ (sizeField (image->global.bytes), 128u);
    EXPECT_EQ (image->global.bytes[15], 0);

    // The checksum is recomputed on a copy and compared with the stored byte 8, so the raw image
    // must already carry a fresh global checksum.
    auto global = std::make_unique<SettingsImage> (*image);
    globalChecksum (*global);
    EXPECT_EQ (global->global.bytes[8], image->global.bytes[8]);

    EXPECT_TRUE (validateBank (image->bank));

    for (int i = 0; i < MultiBank::capacity; ++i)
    {
        const auto& multi = image->bank.multis[i];
        EXPECT_EQ (sizeField (multi.head), 128u) << "multi " << i;
        // Byte 15 is the slot number: multi i and each of its zones must hold i.
        EXPECT_EQ (multi.head[15], i) << "multi " << i;

        for (const auto& zone : multi.zones)
        {
            EXPECT_TRUE (hasTag (zone.bytes, "ZONE")) << "multi " << i;
            EXPECT_EQ (sizeField (zone.bytes), 128u) << "multi " << i;
            EXPECT_EQ (zone.bytes[15], i) << "multi " << i;
        }
    }
}

TEST (FactoryImage, MultiNames)
{
    auto image = rawBuiltIn();
    const char* factoryNames[] = { "Default 1 Zone", "Split 2 Zones", "Layer 2 Zones", "Layer 3 Zones",
                                   "Layer 4 Zones", "Split 2 Layer", "Split 3 Zones", "Chords in Low" };

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (multiNameOf (image->bank.multis[i]), factoryNames[i]);

    // Multis past the eight named ones are numbered from one: index 8 gives Multi009, index 127
    // gives Multi128.
    for (int i = 8; i < 128; ++i)
        EXPECT_EQ (multiNameOf (image->bank.multis[i]), juce::String::formatted ("Multi%03d", i + 1));
}

TEST (FactoryImage, UserMultisShareTheDefaultSettings)
{
    auto image = rawBuiltIn();
    const auto& reference = image->bank.multis[0];

    for (int i = 8; i < 128; ++i)
    {
        const auto& multi = image->bank.multis[i];
        // From byte 32 on, the head must match multi 0, so user multis differ only in the leading
        // 32 bytes, which include the checksum, the slot number and the 16-byte name.
        EXPECT_EQ (std::memcmp (multi.head + 32, reference.head + 32, 128 - 32), 0) << "multi " << i;

        // Zones are compared from byte 16, past their checksum and slot number.
        for (int z = 0; z < 4; ++z)
            EXPECT_EQ (std::memcmp (multi.zones[z].bytes + 16, reference.zones[z].bytes + 16, ZoneBlock::size - 16), 0)
                << "multi " << i << " zone " << z;
    }
}

TEST (FactoryImage, SampleSettings)
{
    auto image = rawBuiltIn();
    const auto& bank = image->bank;

    const uint8_t globalSettings[] = { 0, 64, 0, 0, 4, 2 };
    EXPECT_EQ (std::memcmp (image->global.bytes + 16, globalSettings, 6), 0);

    const uint8_t zone0[] = { 0, 0, 0, 0, 0, 2, 0, 87, 1, 127, 0, 2, 0, 2, 0, 0, 127, 0, 64 };
    EXPECT_EQ (std::memcmp (bank.multis[0].zones[0].bytes + 16, zone0, sizeof zone0), 0);

    const uint8_t buttons[] = { 2, 0, 1, 0, 5, 0, 6, 0, 4, 0, 3, 0 };
    EXPECT_EQ (std::memcmp (bank.multis[0].head + 64, buttons, 12), 0);

    // Spot checks of single bytes; the failure message names the multi, zone and offset.
    struct Byte { int multi, zone; size_t offset; uint8_t value; };
    const Byte cases[] = {
        { 0, 1, 18, 32 }, { 0, 2, 19, 2 }, { 0, 3, 21, 0 }, { 0, 1, 393, 4 },
        { 1, 1, 23, 35 }, { 1, 1, 145, 0 }, { 1, 1, 393, 1 }, { 6, 2, 34, 88 },
        { 3, 3, 416, 1 }, { 3, 3, 503, 1 }, { 3, 2, 416, 0 },
        { 7, 1, 416 + 11, 1 }, { 7, 1, 416 + 12, 0 },
        { 7, 1, 544, 45 }, { 7, 1, 545, 100 }, { 7, 1, 544 + 16 * 11 + 6, 68 }, { 7, 1, 544 + 16 * 11 + 8, 0 },
        { 2, 3, 369, 11 }, { 2, 3, 384, 0 }, { 5, 2, 369, 7 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (bank.multis[c.multi].zones[c.zone].bytes[c.offset], c.value)
            << "multi " << c.multi << " zone " << c.zone << " byte " << c.offset;
}
