/*
 * Computes and checks the 8-bit sums that guard the global block, each multi and each zone, and
 * keeps the multi bank's slot numbers and count. A block's sum covers byte 10 to its end and is
 * stored at byte 8, outside that range, so storing it does not change it. A multi's range contains
 * its four zones, including their sums and slot bytes, so zone sums must be fresh before the
 * multi's sum is taken. Any change to a summed byte, the slot number at byte 15 among them, leaves
 * a block invalid until its checksum is recomputed.
 */
#include "SettingsImage.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <numeric>

namespace
{
    // The 8-bit sum; the byte-wide accumulator lets the compiler add 16 or 32 bytes at a time.
    uint8_t sumFrom10 (const uint8_t* block, size_t size) noexcept
    {
        uint8_t sum = 0;

        // The sum wraps modulo 256: bytes of 200 and 100 sum to 44.
        for (size_t i = BlockHeader::firstSummed; i < size; ++i)
            sum = static_cast<uint8_t> (sum + block[i]);

        return sum;
    }

    bool checksumMatches (const uint8_t* block, size_t size) noexcept
    {
        return block[BlockHeader::checksum] == sumFrom10 (block, size);
    }

    int clampedCount (const MultiBank& bank) noexcept
    {
        // A count from outside the editor may lie anywhere, so loops clamp it. For example, -5
        // becomes 0 and 300 becomes 128, and no loop runs past the bank.
        return std::clamp<int> (bank.count, 0, MultiBank::capacity);
    }
}

uint8_t* globalBytes (SettingsImage& image) noexcept               { return image.global.bytes; }
const uint8_t* globalBytes (const SettingsImage& image) noexcept   { return image.global.bytes; }

MultiBlock* multiAt (MultiBank& bank, int index) noexcept                 { return bank.multis + index; }
const MultiBlock* multiAt (const MultiBank& bank, int index) noexcept     { return bank.multis + index; }

uint8_t* multiBytes (MultiBlock* multi) noexcept               { return reinterpret_cast<uint8_t*> (multi); }
const uint8_t* multiBytes (const MultiBlock* multi) noexcept   { return reinterpret_cast<const uint8_t*> (multi); }

int multiCount (const MultiBank& bank) noexcept               { return bank.count; }
void setMultiCount (MultiBank& bank, int count) noexcept      { bank.count = count; }

void zoneChecksum (ZoneBlock& zone) noexcept
{
    zone.bytes[BlockHeader::checksum] = sumFrom10 (zone.bytes, ZoneBlock::size);
}

void multiChecksum (MultiBlock& multi) noexcept
{
    for (auto& zone : multi.zones)
        zoneChecksum (zone);

    auto* bytes = multiBytes (&multi);
    bytes[BlockHeader::checksum] = sumFrom10 (bytes, MultiBlock::size);
}

void globalChecksum (SettingsImage& image) noexcept
{
    image.global.bytes[BlockHeader::checksum] = sumFrom10 (image.global.bytes, GlobalBlock::size);
}

bool multiValid (const MultiBlock& multi) noexcept
{
    if (! checksumMatches (multiBytes (&multi), MultiBlock::size))
        return false;

    // The multi's own sum is checked first, then each of the four zones.
    return std::all_of (std::begin (multi.zones), std::end (multi.zones),
                        [] (const ZoneBlock& zone) { return checksumMatches (zone.bytes, ZoneBlock::size); });
}

void setMultiNumber (MultiBlock& multi, int number) noexcept
{
    // The number is truncated to one byte. Byte 15 is summed, so a changed number needs
    // multiChecksum before multiValid holds again.
    const auto slot = static_cast<uint8_t> (number);
    multi.head[BlockHeader::slot] = slot;

    for (auto& zone : multi.zones)
        zone.bytes[BlockHeader::slot] = slot;
}

bool putMulti (MultiBank& bank, MultiBlock& multi, int index) noexcept
{
    if (index < 0 || index >= MultiBank::capacity || ! multiValid (multi))
        return false;

    setMultiNumber (multi, index);

    // The copy is skipped when the multi already is that slot, since memcpy must not copy a region
    // onto itself.
    if (&bank.multis[index] != &multi)
        std::memcpy (&bank.multis[index], &multi, MultiBlock::size);

    return true;
}

bool normaliseBank (MultiBank& bank) noexcept
{
    // The count always becomes 128 and every slot is re-summed, whatever count the bank had; the
    // result is always true.
    bank.count = MultiBank::capacity;

    for (auto& multi : bank.multis)
        multiChecksum (multi);

    return true;
}

bool validateBank (const MultiBank& bank) noexcept
{
    const auto count = clampedCount (bank);

    // Only the first count slots, clamped to 0 to 128, are checked, each for the "MULT" tag and
    // then for its sums.
    for (int i = 0; i < count; ++i)
        if (! hasTag (bank.multis[i].head, "MULT") || ! multiValid (bank.multis[i]))
            return false;

    return true;
}

void markClean (SettingsImage& image) noexcept
{
    globalChecksum (image);
    normaliseBank (image.bank);
}

int32_t byteSum (const SettingsImage& image) noexcept
{
    // The total cannot wrap: the largest case is 1,052,672 bytes × 255, which is 268,431,360 and
    // well below 2^31.
    uint32_t sum = std::accumulate (std::begin (image.global.bytes), std::end (image.global.bytes), 0u);

    const auto count = static_cast<size_t> (clampedCount (image.bank));
    const auto* bank = multiBytes (image.bank.multis);
    sum = std::accumulate (bank, bank + count * MultiBlock::size, sum);

    return static_cast<int32_t> (sum);
}

bool hasTag (const uint8_t* block, const char (&tag)[5]) noexcept
{
    // Only the four characters are compared, not the terminating NUL of the literal.
    return std::memcmp (block, tag, 4) == 0;
}
