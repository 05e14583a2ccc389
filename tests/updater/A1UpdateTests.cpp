/*
 * Tests A1Update, which writes an image in blocks: after a handshake, each block goes out as a
 * 12-byte 0x07 header (offset, length and a 16-bit byte sum), then its data, then two
 * acknowledgements, and a final 0x08 query covers the whole image. The BlockWriter fixture
 * supplies a simulated keyboard that records packets and memory. Each test builds settings text
 * with settingsWith, loads a driver for an image and steps it with runAllSteps. blockWriter()
 * describes the same driver for the shared ChipFamilyDriver suite, including the reply faults that
 * must stop it.
 */
#include "core/A1Update.h"
#include "support/updater/ChipFamily.h"
#include "support/updater/FlashDriverFixture.h"

#include <gtest/gtest.h>

using namespace keyflash;
using namespace std::chrono_literals;

namespace
{
// Adds nothing to the fixture; it only gives this file's tests their suite name.
struct BlockWriter : FlashDriverFixture<A1Update> {};

std::string settingsWith (const std::string& lines)
{
    // Every settings text here begins with a [Chip Info] section for a 64 KiB chip (0x10000), and
    // the given lines follow, so callers add their sections after it.
    return "[Chip Info]\nChip Size = 0x10000\n" + lines;
}

// The block writer of a chip of 64 KiB, for the tests every family passes alike.
ChipFamily blockWriter()
{
    ChipFamily family;
    family.name = "A1Update";
    family.makeDriver = driverMaker<A1Update>();
    family.attachChip = [] (SimulatedUpdateKeyboard&) {};
    family.settings = settingsWith ("");
    // With no Data Length, 1000 bytes go out as a single block, which is why the fault list counts
    // five replies.
    family.image = patternImage (1000);
    family.expectImageWritten = [] (const SimulatedUpdateKeyboard& k, const ChipFamily::Bytes& image)
    {
        const auto memory = k.memory();
        EXPECT_TRUE (std::equal (image.begin(), image.end(), memory.begin()));
    };

    // Replies: 1 handshake, 2 header echo, 3 and 4 the acknowledgements, 5
    // the checksum. A block writer erases nothing.
    family.faults = {
        { "header echo differs in byte 11", [] (auto& k) { k.changeReplyByte (2, 11, 0x01); }, false, 0 },
        { "header echo missing", [] (auto& k) { k.dropReply (2); }, false, 0 },
        { "header echo late", [] (auto& k) { k.delayReply (2); }, false, 0 },
        { "first acknowledgement wrong", [] (auto& k) { k.changeReplyByte (3, 0, 0xF5); }, false, 0 },
        { "second acknowledgement missing", [] (auto& k) { k.dropReply (4); }, false, 0 },
        { "sum differs", [] (auto& k) { k.changeReplyByte (5, 9, 0x00); k.changeReplyByte (5, 10, 0x00); }, false, 0 },
        { "unplugged during the data", [] (auto& k) { k.unplugAfterPacket (3); }, false, 0 },
    };

    // The second run writes the same offsets again: the last check asks for the whole image.
    family.twoBlocks.settings = settingsWith ("[Transmission Info]\nData Length = 128\n");
    // 200 bytes in blocks of 128 gives two blocks, of 128 and 72 bytes.
    family.twoBlocks.image = patternImage (200);
    family.twoBlocks.afterTwoRuns = [] (const SimulatedUpdateKeyboard& k)
    {
        // After the second run the last packet is the 0x08 query; its bytes 5 and 6 hold the
        // little-endian length, which must be 200, the whole image, and not the 72 of the last
        // block.
        const auto last = k.packets().back();
        EXPECT_EQ (last[5] | last[6] << 8, 200);
    };

    return family;
}
} // namespace

// Runs the shared ChipFamilyDriver tests once with the description above; familyName names the
// instance.
INSTANTIATE_TEST_SUITE_P (BlockWriter, ChipFamilyDriver, testing::Values (blockWriter()), familyName);

TEST_F (BlockWriter, LoadChecksTheSettings)
{
    // steps is the expected GetStepCount: blocks plus two, e.g. 100 bytes in blocks of 64 gives 2
    // + 2 = 4, while Data Length 0 or none gives one block and 3.
    struct Case { std::string settings; bool loads; std::int32_t steps; };
    const auto image = patternImage (100);
    // Data Length 64 loads, but 100 and 128K do not. Chip Size must sit inside [Chip Info], and
    // text without that section fails. Unknown sections, a missing '=', an unclosed header and bad
    // numbers refuse the load, while names match without regard to case and unknown keys and lines
    // starting with -- or ; are skipped. The Start Address cases match room = chip size − 2 ×
    // start: 0x10000 − 2 × 0x7FCE = 100 bytes, exactly the image, while 0x7FCF leaves 98.
    const Case cases[] = {
        { settingsWith ("[Transmission Info]\nData Length = 64\n"), true, 4 },
        { settingsWith ("[Transmission Info]\nData Length = 0\n"), true, 3 },
        { settingsWith (""), true, 3 },
        { settingsWith ("[Transmission Info]\nData Length = 100\n"), false, 0 },
        { settingsWith ("[Transmission Info]\nData Length = 128K\n"), false, 0 },
        { "[Transmission Info]\nData Length = 64\n", false, 0 },
        { "Chip Size = 0x10000\n[Chip Info]\n", false, 0 },
        { settingsWith ("[Other]\nKey = 1\n"), false, 0 },
        { settingsWith ("[Transmission Info]\nData Length\n"), false, 0 },
        { settingsWith ("[Transmission Info\n"), false, 0 },
        { settingsWith ("[Transmission Info]\nData Length = 6Q4\n"), false, 0 },
        { settingsWith ("[Transmission Info]\nData Length = 0x\n"), false, 0 },
        { settingsWith ("[transmission info]\ndata length = 64\nMystery = 1\n-- comment\n; comment\n"), true, 4 },
        { "[Chip Info]\nChip Size = 0x60\n", false, 0 },
        { "[Chip Info]\nChip Size = 0x10000\n[Transmission Info]\nStart Address = 0x7FCF\n", false, 0 },
        { "[Chip Info]\nChip Size = 0x10000\n[Transmission Info]\nStart Address = 0x7FCE\n", true, 3 },
        // The room is reckoned in 32 bits: a start address past half the chip wraps round.
        { "[Chip Info]\nChip Size = 0x10000\n[Transmission Info]\nStart Address = 0x8001\n", true, 3 },
    };

    for (const auto& c : cases)
    {
        const auto driver = load (c.settings, image);
        EXPECT_EQ (driver != nullptr, c.loads) << c.settings;

        // load returns null for refused settings, so the step count is checked only on drivers
        // that loaded.
        if (driver != nullptr)
        {
            EXPECT_EQ (driver->GetStepCount(), c.steps) << c.settings;
        }
    }
}

TEST_F (BlockWriter, ALongSettingsLineIsReadInPieces)
{
    // A 99-byte comment piece, then the rest of the line stands on its own.
    const std::string longLine = "--" + std::string (97, 'x') + "Data Length = 128\n";
    const auto driver = load (settingsWith ("[Transmission Info]\n" + longLine), patternImage (300));
    ASSERT_NE (driver, nullptr);
    // The 300-byte image is larger than 128, so GetDataLength reports the key's value, which can
    // only come from the piece read after the comment.
    EXPECT_EQ (driver->GetDataLength(), 128u);
}

TEST_F (BlockWriter, WritesBlocksAsHeaderDataAndTwoAcknowledgements)
{
    const auto image = patternImage (100);
    // The simulated chip puts offset 0 at 0x40, the Start Address below, so the headers carry
    // offsets 0 and 64 while the final query and the memory check use 0x40.
    keyboard.setBlockBase (0x40);
    const auto driver = load (settingsWith ("[Transmission Info]\nStart Address = 0x40\nData Length = 64\n"), image);
    ASSERT_NE (driver, nullptr);
    ASSERT_TRUE (runAllSteps (*driver));

    const auto packets = keyboard.packets();
    ASSERT_EQ (packets.size(), 6u);   // handshake, header, 64 bytes, header, 36 bytes, checksum query

    // Expected header: 0x07, a 16-bit little-endian offset followed by two zero bytes, the 16-bit
    // length, the 16-bit byte sum of that block's image bytes and three zero bytes, 12 in all.
    const auto header = [&] (std::uint32_t offset, std::uint16_t length, std::size_t from)
    {
        const auto sum = AXUpdate::ByteSum16 (image.data() + from, length);
        return std::vector<std::uint8_t> { 0x07, std::uint8_t (offset), std::uint8_t (offset >> 8), 0, 0,
                                           std::uint8_t (length), std::uint8_t (length >> 8),
                                           std::uint8_t (sum), std::uint8_t (sum >> 8), 0, 0, 0 };
    };

    EXPECT_EQ (packets[1], header (0, 64, 0));
    EXPECT_EQ (packets[2], std::vector<std::uint8_t> (image.begin(), image.begin() + 64));
    EXPECT_EQ (packets[3], header (64, 36, 64));
    EXPECT_EQ (packets[4], std::vector<std::uint8_t> (image.begin() + 64, image.end()));
    // The final query carries the 32-bit start 0x40 and the image length 100 in bytes 5 and 6.
    EXPECT_EQ (packets[5], (std::vector<std::uint8_t> { 0x08, 0x40, 0, 0, 0, 100, 0, 0, 0, 0 }));

    const auto memory = keyboard.memory();
    EXPECT_TRUE (std::equal (image.begin(), image.end(), memory.begin() + 0x40));
}

TEST_F (BlockWriter, FullBlocksOf64KiBCarryALengthFieldOf0)
{
    // Three blocks of 65536, 65536 and 1000 bytes on a 1 MiB chip, so GetStepCount is 3 + 2 = 5.
    const auto image = patternImage (65536 * 2 + 1000);
    const auto driver = load ("[Chip Info]\nChip Size = 0x100000\n", image);
    ASSERT_NE (driver, nullptr);
    EXPECT_EQ (driver->GetStepCount(), 5);
    ASSERT_TRUE (runAllSteps (*driver));

    std::vector<std::vector<std::uint8_t>> headers;
    // Only 12-byte packets that begin with 0x07 are block headers.
    for (const auto& packet : keyboard.packets())
        if (packet.size() == 12 && packet[0] == 0x07)
            headers.push_back (packet);

    ASSERT_EQ (headers.size(), 3u);
    // 65536 does not fit the 16-bit length field and goes out as 0.
    EXPECT_EQ (headers[0][5] | headers[0][6] << 8, 0);
    EXPECT_EQ (headers[1][5] | headers[1][6] << 8, 0);
    EXPECT_EQ (headers[2][5] | headers[2][6] << 8, 1000);

    const auto memory = keyboard.memory();
    EXPECT_TRUE (std::equal (image.begin(), image.end(), memory.begin()));
}

TEST_F (BlockWriter, AnImageSmallerThanTheBlockGoesInOneBlock)
{
    const auto driver = load (settingsWith ("[Transmission Info]\nData Length = 1024\n"), patternImage (10));
    ASSERT_NE (driver, nullptr);
    // A Data Length of 1024 exceeds the 10-byte image, so the block shrinks to the image: one
    // block, three steps.
    EXPECT_EQ (driver->GetStepCount(), 3);
    EXPECT_EQ (driver->GetDataLength(), 10u);
    EXPECT_TRUE (runAllSteps (*driver));
}
