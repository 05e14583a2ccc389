#include "shell/files/SettingsEdits.h"

#include <cstring>

namespace
{
    // Equal apart from the checksum byte. A block's fresh checksum depends
    // only on its other bytes, so this is the comparison of both blocks with
    // their checksums recomputed, without recomputing them.
    bool sameBlock (const uint8_t* a, const uint8_t* b, size_t size) noexcept
    {
        constexpr auto checksum = BlockHeader::checksum;

        return std::memcmp (a, b, checksum) == 0
            && std::memcmp (a + checksum + 1, b + checksum + 1, size - checksum - 1) == 0;
    }

    bool sameMulti (const MultiBlock& a, const MultiBlock& b) noexcept
    {
        if (! sameBlock (a.head, b.head, MultiBlock::firstZone)
            || std::memcmp (a.tail, b.tail, sizeof a.tail) != 0)
            return false;

        for (int z = 0; z < MultiBlock::zoneCount; ++z)
            if (! sameBlock (a.zones[z].bytes, b.zones[z].bytes, ZoneBlock::size))
                return false;

        return true;
    }
}

bool settingsDiffer (const SettingsImage& current, const SettingsImage& clean)
{
    if (! sameBlock (current.global.bytes, clean.global.bytes, GlobalBlock::size))
        return true;

    for (int m = 0; m < MultiBank::capacity; ++m)
        if (! sameMulti (current.bank.multis[m], clean.bank.multis[m]))
            return true;

    return false;
}
