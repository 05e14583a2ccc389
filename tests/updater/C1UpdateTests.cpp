/*
 * Tests C1Update, which writes an image to a serial flash whose blocks map, in order, to the
 * sectors that are not reserved. Connect sends the handshake and then a 0x0B configuration packet,
 * and refuses a flash smaller than the span the image needs. Writing a block erases its sector and
 * polls the status with 20 ms pauses. The data then go in chunks of 8 KiB, each after a 12-byte
 * header with a 32-bit address and count, and a 0x08 sum query for the sector follows. The
 * SerialFlash fixture holds a SerialFlashLayout that tests may edit before loadFor attaches it and
 * loads settings built by c1Settings.
 */
#include "core/C1Update.h"
#include "core/UpdateProtocol.h"
#include "support/updater/ChipFamily.h"
#include "support/updater/FlashDriverFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace keyflash;
using namespace std::chrono_literals;

namespace
{
using Bytes = std::vector<std::uint8_t>;

struct SerialFlash : FlashDriverFixture<C1Update>
{
    SerialFlashLayout chip;

    std::unique_ptr<C1Update> loadFor (const Bytes& image, const C1Choices& choices = {})
    {
        keyboard.attachSerialFlash (chip);
        return load (c1Settings (chip, choices), image);
    }
};

std::string withSection (const std::string& section, const std::string& line)
{
    // Default settings with one more section appended. The expected results show that the appended
    // value is the one read, so each case changes one setting.
    return c1Settings (SerialFlashLayout()) + "[" + section + "]\r\n" + line + "\r\n";
}

Bytes header (std::uint32_t address, std::uint32_t count, std::uint16_t sum)
{
    // Chunk header: 0x07, a 32-bit address, a 32-bit byte count, a 16-bit byte sum and a zero
    // byte, all little-endian.
    return { 0x07, std::uint8_t (address), std::uint8_t (address >> 8), std::uint8_t (address >> 16), std::uint8_t (address >> 24),
             std::uint8_t (count), std::uint8_t (count >> 8), std::uint8_t (count >> 16), std::uint8_t (count >> 24),
             std::uint8_t (sum), std::uint8_t (sum >> 8), 0 };
}

// The serial flash with its first sector reserved, for the tests every
// family passes alike.
ChipFamily serialFlash()
{
    const SerialFlashLayout chip;
    ChipFamily family;
    family.name = "C1Update";
    family.makeDriver = driverMaker<C1Update>();
    family.attachChip = [chip] (SimulatedUpdateKeyboard& k) { k.attachSerialFlash (chip); };
    family.settings = c1Settings (chip);
    // 0x1000 bytes fit one chunk in the first sector that is not reserved.
    family.image = patternImage (0x1000, 6);
    family.firstSectorErases = [] (const SimulatedUpdateKeyboard& k)
    {
        const auto erases = k.serialErases();
        // The first written sector is at 0x10000, because the default chip reserves sector 0.
        return erases.count (0x10000) ? erases.at (0x10000) : 0;
    };
    family.expectImageWritten = [] (const SimulatedUpdateKeyboard& k, const Bytes& image)
    {
        const auto memory = k.serialMemory();
        EXPECT_TRUE (std::equal (image.begin(), image.end(), memory.begin() + 0x10000));
    };

    // One chunk. Replies: 1 handshake, 2 configuration, 3 the erase echo,
    // 4 the status, 5 the header echo, 6 the acknowledgement, 7 the sum.
    family.faults = {
        { "no fault", [] (auto&) {}, true, 1 },
        { "the erase echo differs", [] (auto& k) { k.changeReplyByte (3, 4, 0x7F); }, false, 1 },
        { "the erase echo is short", [] (auto& k) { k.shortenReply (3, 4); }, false, 1 },
        { "the status reply is short", [] (auto& k) { k.shortenReply (4, 6); }, false, 1 },
        { "the status reply is missing", [] (auto& k) { k.dropReply (4); }, false, 1 },
        { "the header echo differs in its count", [] (auto& k) { k.changeReplyByte (5, 5, 0x01); }, true, 2 },
        { "the header echo differs in byte 11 only", [] (auto& k) { k.changeReplyByte (5, 11, 0x01); }, true, 1 },
        { "the header echo is short", [] (auto& k) { k.shortenReply (5, 11); }, true, 2 },
        { "the acknowledgement differs", [] (auto& k) { k.changeReplyByte (6, 0, 0xF5); }, true, 2 },
        { "the acknowledgement is missing", [] (auto& k) { k.dropReply (6); }, true, 2 },
        { "the data arrive with a wrong sum", [] (auto& k) { k.corruptDataChunk (1); }, true, 2 },
        { "five writes in a row spoilt", [] (auto& k) { for (int n = 1; n <= 5; ++n) k.corruptDataChunk (n); }, true, 6 },
        { "six writes in a row spoilt", [] (auto& k) { for (int n = 1; n <= 6; ++n) k.corruptDataChunk (n); }, false, 6 },
        { "the sum differs", [] (auto& k) { k.changeReplyByte (7, 9, 0x00); k.changeReplyByte (7, 10, 0x00); }, false, 1 },
        { "the sum reply is short", [] (auto& k) { k.shortenReply (7, 9); }, false, 1 },
    };

    family.twoBlocks.settings = c1Settings (chip);
    // One full sector and 10 bytes of the next; each of the two runs erases both.
    family.twoBlocks.image = patternImage (0x10000 + 10);
    family.twoBlocks.afterTwoRuns = [] (const SimulatedUpdateKeyboard& k)
    {
        EXPECT_EQ (k.serialErases(), (std::map<std::uint32_t, int> { { 0x10000, 2 }, { 0x20000, 2 } }));
    };

    // The sum is the base's, with the link's default.
    family.replyTimeouts = std::vector<int> { 11, 11, 11, 11, 11, 13, 20 };
    return family;
}
} // namespace

INSTANTIATE_TEST_SUITE_P (SerialFlash, ChipFamilyDriver, testing::Values (serialFlash()), familyName);
INSTANTIATE_TEST_SUITE_P (SerialFlash, TimedChipFamilyDriver, testing::Values (serialFlash()), familyName);

TEST_F (SerialFlash, LoadChecksTheSettings)
{
    const auto image = patternImage (0x1000);
    struct Case { std::string settings; bool loads; };
    // The passing cases show the allowed values: line mode 1 or 2, SPI number 0, chip select 1,
    // and sector sizes from nonzero up to 0xFFFFFF, where K means 1024. A missing '=', a bad
    // number, a bad reserved entry, no reserved sector or an unclosed header refuse the load.
    // Names ignore case, and a stray line before the first header or a chip type line without '='
    // is passed over.
    const Case cases[] = {
        { c1Settings (chip), true },
        { withSection ("line mode", "mode = 1"), true },
        { withSection ("line mode", "mode = 2"), true },
        { withSection ("line mode", "mode = 3"), false },
        { withSection ("line mode", "mode = 0"), false },
        { withSection ("spi number", "number = 0"), true },
        { withSection ("spi number", "number = 2"), false },
        { withSection ("chip select number", "number = 1"), true },
        { withSection ("chip select number", "number = 2"), false },
        { withSection ("sector size", "size = 0"), false },
        { withSection ("sector size", "size = 0xFFFFFF"), true },
        { withSection ("sector size", "size = 0x1000000"), false },   // beyond the configuration's 24 bits
        { withSection ("sector size", "size = 16M"), false },
        { withSection ("Sector Size", "Size = 4K"), true },
        { withSection ("sector size", "size"), false },
        { withSection ("sector size", "size = 0x10G"), false },
        { withSection ("reserved sector", "0x12Z"), false },
        { withSection ("chip type", "type = 9"), true },
        { withSection ("chip type", "no equals sign"), true },
        { "stray = 1\r\n" + c1Settings (chip), true },
        { "[line mode]\r\nmode = 4\r\n[sector size]\r\nsize = 0x1000\r\n", false },   // nothing reserved
        { withSection ("spi number", "number = 1") + "[spi number\r\n", false },
    };

    for (const auto& c : cases)
    {
        const auto driver = load (c.settings, image);
        EXPECT_EQ (driver != nullptr, c.loads) << c.settings;

        if (driver != nullptr)
        {
            // Every loaded case reports chip type 3, whatever [chip type] says.
            EXPECT_EQ (driver->GetChipType(), 3u) << c.settings;
        }
    }

    EXPECT_EQ (load (withSection ("Sector Size", "Size = 4K"), image)->GetSectorSize(), 4096u);
}

TEST_F (SerialFlash, ReservedSectorsMoveTheBlocksAndTheSpan)
{
    // 0x18000 bytes need two sectors of 0x10000. With sector 0 reserved they land in physical
    // sectors 1 and 2, so the span ends at 0x30000.
    const auto image = patternImage (0x18000);
    const auto driver = loadFor (image);
    ASSERT_NE (driver, nullptr);
    EXPECT_EQ (driver->GetSectorCount(), 2);
    EXPECT_EQ (driver->GetStepCount(), 4);
    EXPECT_EQ (driver->GetPhysicalSector (0), 1u);
    EXPECT_EQ (driver->GetPhysicalSector (1), 2u);
    EXPECT_EQ (driver->GetRequiredSpan (0x18000), 0x30000u);
    EXPECT_EQ (driver->GetRequiredSpan (0), 0u);

    chip.reservedSectors = { 0x30000, 0x8000, 0x10000 };   // 0x8000 starts no sector
    const auto other = loadFor (image);
    ASSERT_NE (other, nullptr);
    // 0x8000 starts no sector and reserves nothing, so sector 0 is free; 0x10000 and 0x30000 push
    // blocks 1 and 2 to sectors 2 and 4.
    EXPECT_FALSE (other->IsReservedSector (0));
    EXPECT_EQ (other->GetPhysicalSector (0), 0u);
    EXPECT_EQ (other->GetPhysicalSector (1), 2u);
    EXPECT_EQ (other->GetPhysicalSector (2), 4u);
    // The two blocks end with physical sector 2, so the span is still 0x30000.
    EXPECT_EQ (other->GetRequiredSpan (0x18000), 0x30000u);
}

TEST_F (SerialFlash, ConnectNeedsAFlashLargeEnoughForTheSpan)
{
    const auto driver = loadFor (patternImage (0x18000));
    ASSERT_NE (driver, nullptr);

    // The reported size must reach the 0x30000 span; one byte less fails, and so does 0.
    keyboard.setReportedFlashSize (0x2FFFF);
    EXPECT_FALSE (driver->Connect (5));

    keyboard.setReportedFlashSize (0);
    EXPECT_FALSE (driver->Connect (5));

    keyboard.setReportedFlashSize (0x30000);
    EXPECT_TRUE (driver->Connect (5));
    EXPECT_EQ (driver->GetCapacity(), 0x30000u);

    const auto packets = keyboard.packets();
    // The handshake ends in 0x03, the chip type the driver reports.
    EXPECT_EQ (packets[0], (Bytes { 0x01, protocol::handshakeCode[0], protocol::handshakeCode[1], 0x03 }));
    // The configuration's last three bytes hold the 0x10000 sector size, little-endian, which is
    // where the 24-bit limit on sector size comes from.
    EXPECT_EQ (packets[1], (Bytes { 0x0B, 0x01, 0x00, 0x04, 0x00, 0x00, 0x01 }));
}

TEST_F (SerialFlash, TheConfigurationHasTheAttemptsTheHandshakeLeft)
{
    // Replies: the handshakes first, then the configurations.
    struct Case { const char* what; std::function<void (SimulatedUpdateKeyboard&)> fault; bool ok; std::size_t configurations; };
    // Connect(5) gives five attempts in all. Two refused handshakes leave three for the
    // configuration, and five refused handshakes leave none, so no configuration is sent.
    const Case cases[] = {
        { "two handshakes refused, every configuration refused",
          [] (auto& k) { for (int r : { 1, 2, 4, 5, 6 }) k.changeReplyByte (r, 0, 0xF2); }, false, 3 },
        { "two handshakes refused, the third configuration accepted",
          [] (auto& k) { for (int r : { 1, 2, 4, 5 }) k.changeReplyByte (r, 0, 0xF2); }, true, 3 },
        { "every handshake refused", [] (auto& k) { for (int r = 1; r <= 5; ++r) k.changeReplyByte (r, 0, 0x00); }, false, 0 },
        { "a short configuration reply is another attempt", [] (auto& k) { k.shortenReply (2, 1); }, true, 2 },
        { "a refused configuration is tried again", [] (auto& k) { k.changeReplyByte (2, 0, 0x00); }, true, 2 },
    };

    for (const auto& c : cases)
    {
        KeyboardOnLink run;
        auto& faulty = run.keyboard;
        faulty.attachSerialFlash (chip);
        c.fault (faulty);
        writePack (c1Settings (chip), patternImage (100));
        const auto driver = driverOn (run.link);
        ASSERT_TRUE (driver->Load());
        EXPECT_EQ (driver->Connect (5), c.ok) << c.what;
        EXPECT_EQ (packetsOf (faulty.packets(), 0x0B, 7).size(), c.configurations) << c.what;
    }

    C1Update unloaded ({}, link, sleeper, timing);
    // A driver that was never loaded refuses to connect and sends nothing.
    EXPECT_FALSE (unloaded.Connect (0));
    EXPECT_TRUE (keyboard.packets().empty());
}

TEST_F (SerialFlash, BlocksGoToTheSectorsThatAreNotReservedInChunksOf8KiB)
{
    const auto image = patternImage (0x18000, 4);
    const auto before = [&] { keyboard.attachSerialFlash (chip); return keyboard.serialMemory(); }();
    const auto driver = load (c1Settings (chip), image);
    ASSERT_NE (driver, nullptr);
    ASSERT_TRUE (runAllSteps (*driver));

    const auto headers = packetsOf (keyboard.packets(), 0x07, 12);
    // Sector 1 takes 0x10000 bytes in eight chunks of 8 KiB, and sector 2 takes the remaining
    // 0x8000 in four.
    ASSERT_EQ (headers.size(), 8u + 4u);
    EXPECT_EQ (headers[0], header (0x10000, 8192, AXUpdate::ByteSum16 (image.data(), 8192)));
    // The eighth chunk starts at 0x10000 + 7 × 0x2000 = 0x1E000; the ninth begins sector 2.
    EXPECT_EQ (headers[7], header (0x1E000, 8192, AXUpdate::ByteSum16 (image.data() + 0xE000, 8192)));
    EXPECT_EQ (headers[8], header (0x20000, 8192, AXUpdate::ByteSum16 (image.data() + 0x10000, 8192)));
    EXPECT_EQ (headers[11], header (0x26000, 8192, AXUpdate::ByteSum16 (image.data() + 0x16000, 8192)));

    EXPECT_EQ (keyboard.serialErases(), (std::map<std::uint32_t, int> { { 0x10000, 1 }, { 0x20000, 1 } }));

    // The reserved sector and the flash after the image keep what they held;
    // the rest of the last sector is erased.
    auto expected = before;
    std::copy (image.begin(), image.end(), expected.begin() + 0x10000);
    std::fill (expected.begin() + 0x28000, expected.begin() + 0x30000, std::uint8_t (0xFF));
    EXPECT_EQ (keyboard.serialMemory(), expected);

    const auto checks = packetsOf (keyboard.packets(), 0x08, 10);
    ASSERT_EQ (checks.size(), 2u);
    // Each query carries the sector address and the bytes written there: 0x10000 for sector 1,
    // 0x8000 for sector 2.
    EXPECT_EQ (checks[0], (Bytes { 0x08, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00 }));
    EXPECT_EQ (checks[1], (Bytes { 0x08, 0x00, 0x00, 0x02, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00 }));
}

TEST_F (SerialFlash, ABlockOfOneByteMoreThanAChunkGoesInTwo)
{
    for (const std::size_t size : { 8192u, 8193u })
    {
        keyboard.clearRecord();
        const auto driver = loadFor (patternImage (size));
        ASSERT_NE (driver, nullptr);
        ASSERT_TRUE (runAllSteps (*driver));

        const auto headers = packetsOf (keyboard.packets(), 0x07, 12);
        ASSERT_EQ (headers.size(), size == 8192 ? 1u : 2u);
        // 8193 bytes need a second chunk carrying the one byte left over.
        EXPECT_EQ (headers.back()[5] | headers.back()[6] << 8, size == 8192 ? 8192 : 1);
    }
}

TEST_F (SerialFlash, TheErasePollsTheStatusUpTo106Times)
{
    struct Case { int busyReads; bool ok; std::size_t queries; };
    // After busyReads busy replies the next query finds the sector ready, so the driver queries
    // once more than busyReads, up to 106 times, each after a 20 ms pause. 106 busy replies use
    // every query and the block fails.
    for (const auto& c : { Case { 0, true, 1 }, Case { 3, true, 4 }, Case { 105, true, 106 }, Case { 106, false, 106 } })
    {
        keyboard.clearRecord();
        sleeper.clear();
        keyboard.setBusyReadsPerErase (c.busyReads);
        const auto driver = loadFor (patternImage (0x100));
        ASSERT_NE (driver, nullptr);
        ASSERT_TRUE (driver->Connect (5));
        EXPECT_EQ (driver->WriteBlock (0), c.ok) << c.busyReads;
        EXPECT_EQ (packetsOf (keyboard.packets(), 0x03, 5).size(), c.queries) << c.busyReads;
        EXPECT_EQ (sleeper.pauses(), std::vector<std::chrono::milliseconds> (c.queries, 20ms)) << c.busyReads;
        // A sector that stays busy is not erased again.
        EXPECT_EQ (keyboard.serialErases().at (0x10000), 1) << c.busyReads;
    }
}

TEST_F (SerialFlash, ASpanPastThe32BitAddressesIsRefused)
{
    // Sectors of 8 MiB; reserving the first ones pushes the image up the flash.
    const auto reserving = [] (std::uint32_t sectors)
    {
        std::string lines;

        for (std::uint32_t k = 0; k < sectors; ++k)
            lines += "0x" + juce::String::toHexString (static_cast<juce::int64> (k) * 0x800000).toStdString() + "\r\n";

        return "[reserved sector]\r\n" + lines + "[sector size]\r\nsize = 0x800000\r\n";
    };

    const auto image = patternImage (100);
    // 510 reserved sectors of 0x800000 put the one block in sector 510, so the span ends at 511 ×
    // 0x800000 = 0xFF800000.
    const auto fits = load (reserving (510), image);
    ASSERT_NE (fits, nullptr);
    EXPECT_EQ (fits->GetRequiredSpan (100), 0xFF800000u);

    // With 511 reserved the span would end at exactly 2^32, past the 32-bit addresses, and the
    // load is refused.
    EXPECT_EQ (load (reserving (511), image), nullptr);
    EXPECT_EQ (load (reserving (512), image), nullptr);   // its one block would land at 2^32, wrapped to 0
}
