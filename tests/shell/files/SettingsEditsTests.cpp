/*
 * These tests pin down settingsDiffer, which compares two settings images. They check that every
 * setting byte counts in either argument order, that checksum bytes alone do not count, and that
 * neither image is changed. everyBlock rebuilds the file layout as offsets: the global block,
 * then, for each multi, its head, its zones and its tail. isChecksum and editedAt then use that
 * layout to probe single bytes through one shared image.
 */
#include "ShellTesting.h"

#include "shell/files/SettingsEdits.h"

using namespace ShellTesting;

TEST (SettingsEdits, DetectsEveryChangeOfASettingByte)
{
    const auto clean = builtInImage();

    struct Case { const char* what; std::function<void (SettingsImage&)> change; bool edited; };
    const Case cases[] = {
        { "nothing", [] (SettingsImage&) {}, false },
        { "one global byte", [] (SettingsImage& i) { ++i.global.bytes[17]; }, true },
        { "last byte of multi 128", [] (SettingsImage& i) { ++i.bank.multis[127].tail[255]; }, true },
        { "+1 and -1, same byte sum", [] (SettingsImage& i) { ++i.bank.multis[9].zones[0].bytes[20]; --i.bank.multis[9].zones[0].bytes[21]; }, true },
        { "+1 and -1 in two multis", [] (SettingsImage& i) { ++i.bank.multis[9].head[20]; --i.bank.multis[100].head[20]; }, true },
        { "a stale checksum only", [] (SettingsImage& i) { i.bank.multis[50].zones[2].bytes[BlockHeader::checksum] += 3; }, false },
        { "fresh checksums", [] (SettingsImage& i) { markClean (i); }, false },
    };

    for (const auto& c : cases)
    {
        auto current = std::make_unique<SettingsImage> (*clean);
        c.change (*current);
        EXPECT_EQ (settingsDiffer (*current, *clean), c.edited) << c.what;
        // Both argument orders are checked, so the comparison must be symmetric.
        EXPECT_EQ (settingsDiffer (*clean, *current), c.edited) << c.what;
    }
}

TEST (SettingsEdits, LeavesBothImagesAlone)
{
    const auto clean = builtInImage();
    auto current = std::make_unique<SettingsImage> (*clean);
    ++current->global.bytes[30];
    const auto before = std::make_unique<SettingsImage> (*current);

    settingsDiffer (*current, *clean);
    EXPECT_TRUE (sameImage (*current, *before));
}

TEST (SettingsEdits, TwoZeroFilledImagesAreUnedited)
{
    const auto a = std::make_unique<SettingsImage>();
    const auto b = std::make_unique<SettingsImage>();
    EXPECT_FALSE (settingsDiffer (*a, *b));
}

namespace
{
    // Where a block of the settings file starts and how long it is, in file offsets.
    struct Block { size_t start; size_t size; };

    // For example, multi 1 starts at GlobalBlock::size + MultiBlock::size. Its head runs up to
    // firstZone, its zones follow, and its tail fills the last sizeof(tail) bytes.
    std::vector<Block> everyBlock()
    {
        std::vector<Block> blocks { { 0, GlobalBlock::size } };

        for (int m = 0; m < MultiBank::capacity; ++m)
        {
            const auto multi = GlobalBlock::size + static_cast<size_t> (m) * MultiBlock::size;
            blocks.push_back ({ multi, MultiBlock::firstZone });

            for (int z = 0; z < MultiBlock::zoneCount; ++z)
                blocks.push_back ({ multi + MultiBlock::firstZone + static_cast<size_t> (z) * ZoneBlock::size, ZoneBlock::size });

            blocks.push_back ({ multi + MultiBlock::size - sizeof (MultiBlock::tail), sizeof (MultiBlock::tail) });
        }

        return blocks;
    }

    // A block's own checksum byte is no setting: a stale one alone is no edit.
    bool isChecksum (size_t offset, const std::vector<Block>& blocks)
    {
        for (const auto& b : blocks)
            if (b.size != sizeof (MultiBlock::tail) && offset == b.start + BlockHeader::checksum)
                return true;

        return false;
    }

    // One byte changed and put back: one image for all offsets.
    bool editedAt (SettingsImage& current, const SettingsImage& clean, size_t offset)
    {
        // This treats the image's bytes as file offsets. The increment wraps 255 to 0, which is
        // still a change, and the byte is put back afterwards so one copy serves every offset.
        auto* bytes = reinterpret_cast<uint8_t*> (&current);
        const auto was = bytes[offset];
        bytes[offset] = static_cast<uint8_t> (was + 1);
        const bool seen = settingsDiffer (current, clean);
        bytes[offset] = was;
        return seen;
    }
}

// Every byte of the global block and of one multi, and the first and last
// byte of every block, multi 128's last chord entry among them.
TEST (SettingsEdits, EveryByteOfEveryBlockCounts)
{
    const auto clean = builtInImage();
    const auto blocks = everyBlock();
    std::vector<size_t> offsets;

    for (size_t i = 0; i < GlobalBlock::size + MultiBlock::size; ++i)
        offsets.push_back (i);

    for (const auto& b : blocks)
    {
        offsets.push_back (b.start);
        offsets.push_back (b.start + b.size - 1);
    }

    // The velocity of chord note 8 of key C8 in zone 4 of multi 128.
    const auto lastChordByte = SettingsImage::fileSize - sizeof (MultiBlock::tail) - 1;
    // The assertion ties the offset computed from the file size to the offset computed from the
    // layout constants, so the probed byte is the one described.
    ASSERT_EQ (lastChordByte, GlobalBlock::size + 127 * MultiBlock::size + MultiBlock::firstZone + 3 * ZoneBlock::size
                              + ZoneBlock::keyTable + 87 * ZoneBlock::keyEntrySize + 15);
    offsets.push_back (lastChordByte);

    int missed = 0;
    auto current = std::make_unique<SettingsImage> (*clean);

    // Only the first 10 misses are reported, which keeps the output short, but every miss is
    // counted for the final check.
    for (const auto offset : offsets)
        if (! isChecksum (offset, blocks) && ! editedAt (*current, *clean, offset) && ++missed <= 10)
            ADD_FAILURE() << "a change at file offset " << offset << " is not seen";

    EXPECT_EQ (missed, 0);
}
