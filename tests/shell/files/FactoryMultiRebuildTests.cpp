/*
 * Checks that a rebuild from the first multi overwrites user multis 8 to 127 with copies of multi
 * 0, each named by its one-based slot and given its own slot bytes and a valid checksum. The zones
 * of multis 0 to 7 and the first 8 global bytes stay, and global bytes from 24 on end up zero.
 */
#include "ShellTesting.h"

#include "shell/files/FactoryMultiRebuild.h"
#include "store/MultiName.h"

using namespace ShellTesting;

TEST (FactoryMultiRebuild, UserMultisBecomeNamedCopiesOfTheFirst)
{
    auto image = builtInImage();
    auto& first = image->bank.multis[0];
    first.zones[3].bytes[100] = 42;
    // The first multi gets a name of its own, so that the copies are seen to carry a new one.
    storeMultiName (first, "A Long Multi Name");   // 16 characters kept
    multiChecksum (first);
    // A factory multi that differs from the first, which must survive the rebuild.
    image->bank.multis[5].zones[0].bytes[30] = 7;
    multiChecksum (image->bank.multis[5]);
    const auto factoryBefore = std::make_unique<SettingsImage> (*image);

    rebuildFromFirstMulti (*image);

    for (int i = 8; i < 128; ++i)
    {
        const auto& multi = image->bank.multis[i];
        // The number is i + 1, padded to three digits: slot 8 gives "Multi 009".
        EXPECT_EQ (multiNameOf (multi), juce::String::formatted ("Multi %.3d", i + 1)) << i;
        EXPECT_EQ (multi.zones[3].bytes[100], 42) << i;
        EXPECT_EQ (multi.head[BlockHeader::slot], i) << i;
        EXPECT_EQ (multi.zones[2].bytes[BlockHeader::slot], i) << i;
        EXPECT_TRUE (multiValid (multi)) << i;
        // The rest of the name field is cleared.
        for (size_t b = MultiBlock::name + 9; b < MultiBlock::name + MultiBlock::nameLength; ++b)
            EXPECT_EQ (multi.head[b], 0) << i;
    }

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (std::memcmp (image->bank.multis[i].zones, factoryBefore->bank.multis[i].zones, sizeof (MultiBlock::zones)), 0) << i;

    // Only the first 8 global bytes must be kept; from byte 24 on, every byte must be zero.
    EXPECT_EQ (std::memcmp (image->global.bytes, factoryBefore->global.bytes, 8), 0);
    for (size_t b = 24; b < GlobalBlock::size; ++b)
        ASSERT_EQ (image->global.bytes[b], 0) << b;
    EXPECT_TRUE (validateBank (image->bank));
    EXPECT_EQ (image->bank.count, 128);
}
