/*
 * Scans a raw settings-file buffer for the global block and the multis that can be kept, and
 * copies only those into an image. findWholeBlocks records which blocks pass: the global block at
 * offset 0, and each 8192-byte multi that follows it and lies wholly inside the buffer.
 * takeWholeBlocks copies the blocks named in such a record and checks each offset against the
 * buffer size again.
 */
#include "WholeBlocks.h"

#include <cstring>
#include <memory>

namespace
{
    size_t multiOffset (int index)
    {
        return GlobalBlock::size + static_cast<size_t> (index) * MultiBlock::size;
    }

    bool globalWhole (const uint8_t* bytes)
    {
        if (! hasTag (bytes, "GLB "))
            return false;

        uint8_t sum = 0;

        for (size_t i = BlockHeader::firstSummed; i < GlobalBlock::size; ++i)
            sum = static_cast<uint8_t> (sum + bytes[i]);

        return sum == bytes[BlockHeader::checksum];
    }

    bool multiWhole (const uint8_t* bytes, int index)
    {
        // The bytes are copied into a heap MultiBlock so that multiValid gets a real object
        // instead of the buffer reinterpreted.
        auto multi = std::make_unique<MultiBlock>();
        std::memcpy (multi.get(), bytes, MultiBlock::size);

        // A multi found at position m must carry slot number m; a block found elsewhere is
        // refused.
        if (! hasTag (multi->head, "MULT") || multi->head[BlockHeader::slot] != index || ! multiValid (*multi))
            return false;

        for (const auto& zone : multi->zones)
            if (! hasTag (zone.bytes, "ZONE") || zone.bytes[BlockHeader::slot] != index)
                return false;

        return true;
    }
}

WholeBlocks findWholeBlocks (const juce::MemoryBlock& file)
{
    WholeBlocks whole;
    const auto* bytes = static_cast<const uint8_t*> (file.getData());

    whole.global = file.getSize() >= GlobalBlock::size && globalWhole (bytes);

    // Only multis that end inside the buffer are checked. A buffer of 4096 + 3 × 8192 + 100 bytes
    // checks multis 0 to 2.
    for (int m = 0; m < MultiBank::capacity && multiOffset (m + 1) <= file.getSize(); ++m)
        if (multiWhole (bytes + multiOffset (m), m))
            whole.multis.push_back (m);

    return whole;
}

void takeWholeBlocks (SettingsImage& image, const juce::MemoryBlock& file, const WholeBlocks& whole)
{
    const auto* bytes = static_cast<const uint8_t*> (file.getData());

    if (whole.global && file.getSize() >= GlobalBlock::size)
        std::memcpy (image.global.bytes, bytes, GlobalBlock::size);

    for (const auto m : whole.multis)
        if (m >= 0 && m < MultiBank::capacity && multiOffset (m + 1) <= file.getSize())
            std::memcpy (&image.bank.multis[m], bytes + multiOffset (m), MultiBlock::size);
}
