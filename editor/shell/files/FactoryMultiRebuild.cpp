/*
 * Rebuilds the user multis from multi 1 after a factory-multi load. The tail of the global block
 * is cleared first. Then one heap copy of multi 1 is renamed, re-checksummed and put into each
 * slot from factoryMultis up to capacity, and the bank is normalised last.
 */
#include "shell/files/FactoryMultiRebuild.h"

#include <cstdio>
#include <cstring>
#include <memory>

void rebuildFromFirstMulti (SettingsImage& image)
{
    constexpr size_t firstClearedGlobalByte = 24;

    auto copy = std::make_unique<MultiBlock> (*multiAt (image.bank, 0));
    auto* name = multiBytes (copy.get()) + MultiBlock::name;

    std::memset (globalBytes (image) + firstClearedGlobalByte, 0, GlobalBlock::size - firstClearedGlobalByte);

    for (int i = MultiBank::factoryMultis; i < MultiBank::capacity; ++i)
    {
        char text[MultiBlock::nameLength + 1] {};
        // The number is one-based and padded to three digits: slot index 8 is named "Multi 009".
        std::snprintf (text, sizeof text, "Multi %.3d", i + 1);

        // The field is zeroed first, so bytes of multi 1's own name that lie past the new text do
        // not stay.
        std::memset (name, 0, MultiBlock::nameLength);
        std::memcpy (name, text, std::strlen (text));

        // The checksum is redone for each renamed copy before it goes into the bank.
        multiChecksum (*copy);
        putMulti (image.bank, *copy, i);
    }

    normaliseBank (image.bank);
}
