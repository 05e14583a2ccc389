/*
 * Tests A2Update, which writes an image to a parallel NOR flash of 16-bit words, one sector per
 * step. For each sector it sends the erase cycles, polls the status until two reads in a row show
 * the erased value, resends the program cycles until they are echoed, sends header and data
 * packets, and ends with a 0x08 sum query for that sector. The ParallelFlash fixture owns a
 * NorFlashLayout that a test may edit before loadFor attaches it to the simulated keyboard and
 * loads settings that a2Settings builds from it. expectedNorMemory predicts the memory afterwards.
 * parallelFlash() describes the default chip for the shared suites.
 */
#include "core/A2Update.h"
#include "core/Text.h"
#include "core/UpdateProtocol.h"
#include "support/updater/ChipFamily.h"
#include "support/updater/FlashDriverFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace keyflash;
using namespace std::chrono_literals;

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Replaces the first line that starts with `from` (a whole line) by `to` ("" removes it).
std::string replaceLine (std::string text, const std::string& from, const std::string& to)
{
    // Matches `from` anywhere, not only at a line start, and replaces from there through the next
    // newline. A key such as "MaxWriteBack" therefore swaps its whole value, and the CRLF ending
    // matches the settings text. A miss throws, so a mistyped edit fails the test instead of
    // leaving the text unchanged.
    const auto at = text.find (from);

    if (at == std::string::npos)
        throw std::runtime_error ("no line " + from);

    const auto end = text.find ('\n', at);
    // end - at + 1 includes the '\n', and a '\r' before it lies inside the removed span.
    text.replace (at, end - at + 1, to.empty() ? "" : to + "\r\n");
    return text;
}

// What the flash must hold after `image` was written from byte `start`
// onto the first `sectors` sectors: each written sector its part of the
// image (whole words only) and erased words after it; reserved sectors
// and the sectors after the image as they were.
std::vector<std::uint16_t> expectedNorMemory (const NorFlashLayout& chip, const std::vector<std::uint16_t>& before,
                                             const Bytes& image, std::size_t start, std::size_t sectors)
{
    auto words = before;
    const auto& starts = chip.sectorAddresses;

    for (std::size_t s = 0; s < sectors; ++s)
    {
        // Reserved sectors, matched by start address, keep the words of `before`; their share of
        // the image is skipped, not moved on, because the offset counts from the first sector.
        if (std::find (chip.reservedSectors.begin(), chip.reservedSectors.end(), starts[s]) != chip.reservedSectors.end())
            continue;

        // The last listed sector runs to the end of the simulated memory.
        const auto end = s + 1 < starts.size() ? starts[s + 1] : words.size();

        for (auto w = std::size_t (starts[s]); w < end; ++w)
        {
            // Sector addresses count words, so word w reads image bytes start + 2 × (w − first
            // sector); with start 0x200, word 0x4008 reads bytes 0x8210 and 0x8211.
            const auto offset = start + 2 * (w - starts.front());
            // Low byte first. A word whose second byte lies past the image stays erasedValue, so
            // an odd last byte is never written; with a 0x8211-byte image, word 0x4008 stays
            // erased.
            words[w] = offset + 1 < image.size() ? std::uint16_t (image[offset] | image[offset + 1] << 8)
                                                 : chip.erasedValue;
        }
    }

    return words;
}

struct ParallelFlash : FlashDriverFixture<A2Update>
{
    NorFlashLayout chip;

    // Attaches the chip to the keyboard and loads a pack made for it.
    std::unique_ptr<A2Update> loadFor (const Bytes& image, const A2Choices& choices = {})
    {
        keyboard.attachNorFlash (chip);
        return load (a2Settings (chip, choices), image);
    }

    // Counts erases of the sector at word address `sector`, or 0 when norErases has no entry for
    // it.
    int erasesOf (std::uint32_t sector) const
    {
        const auto erases = keyboard.norErases();
        const auto found = erases.find (sector);
        return found == erases.end() ? 0 : found->second;
    }

    std::vector<std::uint16_t> expectedMemory (const std::vector<std::uint16_t>& before, const Bytes& image,
                                               std::size_t start, std::size_t sectors) const
    {
        return expectedNorMemory (chip, before, image, start, sectors);
    }
};

// Erase cycle packet: 0x02, a 32-bit little-endian address and a 16-bit data word.
Bytes erasePacket (std::uint32_t address, std::uint16_t data)
{
    return { 0x02, std::uint8_t (address), std::uint8_t (address >> 8), std::uint8_t (address >> 16), std::uint8_t (address >> 24),
             std::uint8_t (data), std::uint8_t (data >> 8) };
}

// The parallel flash with its default sectors, word programming and no busy
// reads, for the tests every family passes alike.
ChipFamily parallelFlash()
{
    // The default layout; the lambdas below capture it by value, so every keyboard they set up
    // gets the same chip.
    const NorFlashLayout chip;
    ChipFamily family;
    family.name = "A2Update";
    family.makeDriver = driverMaker<A2Update>();
    family.attachChip = [chip] (SimulatedUpdateKeyboard& k) { k.attachNorFlash (chip); };
    family.settings = a2Settings (chip);
    // 0x100 bytes fit the first sector, so one sector runs and the replies count as listed with
    // the faults.
    family.image = patternImage (0x100, 3);
    family.firstSectorErases = [] (const SimulatedUpdateKeyboard& k)
    {
        const auto erases = k.norErases();
        return erases.count (0) ? erases.at (0) : 0;
    };
    family.expectImageWritten = [chip] (const SimulatedUpdateKeyboard& k, const Bytes& image)
    {
        SimulatedUpdateKeyboard fresh;
        fresh.attachNorFlash (chip);
        // A fresh keyboard with the same chip gives the memory before writing, from which one
        // written sector is predicted.
        EXPECT_EQ (k.norMemory(), expectedNorMemory (chip, fresh.norMemory(), image, 0, 1));
    };

    // One sector. Replies: 1 handshake, 2 to 7 the erase echoes, 8 and 9 the
    // status, 10 the cycles' echo, 11 the header's, 12 and 13 the
    // acknowledgements, 14 the sum.
    family.faults = {
        { "no fault", [] (auto&) {}, true, 1 },
        { "an erase echo differs", [] (auto& k) { k.changeReplyByte (3, 6, 0x01); }, false, 0 },
        { "an erase echo is short", [] (auto& k) { k.shortenReply (3, 6); }, false, 0 },
        { "a status reply is short", [] (auto& k) { k.shortenReply (8, 6); }, false, 1 },
        { "a status reply is missing", [] (auto& k) { k.dropReply (8); }, false, 1 },
        { "the cycles' echo differs once", [] (auto& k) { k.changeReplyByte (10, 13, 0x01); }, true, 1 },
        { "the cycles' echo is short once", [] (auto& k) { k.shortenReply (10, 13); }, true, 1 },
        { "the cycles' echo is missing", [] (auto& k) { k.dropReply (10); }, true, 2 },
        { "the header echo differs in its count", [] (auto& k) { k.changeReplyByte (11, 5, 0x81); }, true, 2 },
        { "the header echo differs in byte 9 only", [] (auto& k) { k.changeReplyByte (11, 9, 0x01); }, true, 1 },
        { "the header echo is short", [] (auto& k) { k.shortenReply (11, 9); }, true, 2 },
        { "the second acknowledgement differs", [] (auto& k) { k.changeReplyByte (13, 0, 0xD5); }, true, 2 },
        { "the data arrive with a wrong sum", [] (auto& k) { k.corruptDataChunk (1); }, true, 2 },
        { "five writes in a row spoilt", [] (auto& k) { for (int n = 1; n <= 5; ++n) k.corruptDataChunk (n); }, true, 6 },
        { "six writes in a row spoilt", [] (auto& k) { for (int n = 1; n <= 6; ++n) k.corruptDataChunk (n); }, false, 6 },
        { "the sum differs", [] (auto& k) { k.changeReplyByte (14, 9, 0x00); k.changeReplyByte (14, 10, 0x00); }, false, 1 },
        { "the sum reply is short", [] (auto& k) { k.shortenReply (14, 10); }, false, 1 },
        { "unplugged during the data", [] (auto& k) { k.unplugAfterPacket (12); }, false, 1 },
    };

    family.twoBlocks.settings = a2Settings (chip);
    // 0x8100 bytes cover two sectors of 0x8000 bytes.
    family.twoBlocks.image = patternImage (0x8000 + 0x100);
    family.twoBlocks.afterTwoRuns = [] (const SimulatedUpdateKeyboard&) {};

    // The handshake and the sum are the base's, with the link's default.
    family.replyTimeouts = std::vector<int> { 20, 11, 11, 11, 11, 11, 11, 11, 11, 13, 11, 13, 13, 20 };
    return family;
}
} // namespace

INSTANTIATE_TEST_SUITE_P (ParallelFlash, ChipFamilyDriver, testing::Values (parallelFlash()), familyName);
// The same default chip runs the shared suites untimed and timed.
INSTANTIATE_TEST_SUITE_P (ParallelFlash, TimedChipFamilyDriver, testing::Values (parallelFlash()), familyName);

TEST_F (ParallelFlash, ReadsEverySectionAsTheFileFormatSpellsIt)
{
    const auto image = patternImage (0x100);
    A2Choices choices;
    choices.bufferProgramming = true;
    choices.blockSize = 0x200;
    const auto settings = a2Settings (chip, choices);

    // The lower-cased text must give the same driver, so section and key names match without
    // regard to case.
    for (const auto& text : { settings, lowerAscii (settings) })
    {
        const auto driver = load (text, image);
        ASSERT_NE (driver, nullptr) << text;
        EXPECT_EQ (driver->GetChipType(), 1u);
        EXPECT_TRUE (driver->IsBufferProgramming());
        EXPECT_EQ (driver->GetBlockSize(), 0x200u);
        EXPECT_EQ (driver->GetSectorCount(), 1);
        EXPECT_EQ (driver->GetStepCount(), 3);
        EXPECT_EQ (driver->GetErasedValue(), 0xFFFFu);
        EXPECT_EQ (driver->GetEraseCycles().addr, (std::vector<std::uint32_t> { 0x555, 0x2AA, 0x555, 0x555, 0x2AA, 0 }));
        EXPECT_EQ (driver->GetEraseCycles().data, (std::vector<std::uint32_t> { 0xAA, 0x55, 0x80, 0xAA, 0x55, 0x30 }));
        // Index 3, word address 0xC000, is the default reserved sector, and sector 4 spans 0x8000
        // bytes.
        EXPECT_TRUE (driver->IsReservedSector (3));
        EXPECT_EQ (driver->GetSectorSize (4), 0x8000u);
    }

    EXPECT_EQ (load (settings, image)->GetFlashModel(), "QZ61-NOR-16");

    // The chip code and the erased status word come from the file as well.
    const auto changed = load (replaceLine (replaceLine (settings, "Type = 1", "Type = 0x105"), "Erased = 0xFFFF", "Erased = 0x7FFF"),
                               image);
    ASSERT_NE (changed, nullptr);
    EXPECT_EQ (changed->GetChipType(), 0x105u);
    EXPECT_EQ (changed->GetErasedValue(), 0x7FFFu);
}

TEST_F (ParallelFlash, LoadChecksTheSettings)
{
    const auto good = a2Settings (chip);
    const auto image = patternImage (0x1000);
    using Edit = std::function<std::string (std::string)>;
    const auto replace = [] (std::string from, std::string to) { return Edit ([=] (std::string s) { return replaceLine (s, from, to); }); };
    const auto append = [] (std::string lines) { return Edit ([=] (std::string s) { return s + lines; }); };
    const auto sectors = [] (std::string list)
    {
        // Cuts the text at the [Sector Address List] header and appends the new list, so that list
        // replaces everything from the header on.
        return Edit ([=] (std::string s) { return s.substr (0, s.find ("[Sector Address List]")) + "[Sector Address List]\r\n" + list; });
    };

    struct Case { const char* what; Edit edit; bool loads; };
    // Block size must be even, nonzero and at most 0x10000. MaxWriteBack and MaxSectorEraseTime
    // must not be 0. Each erase cycle must have both address and data, and the sector list needs
    // at least two strictly rising addresses whose sectors hold the image and end by 2^32 words.
    // FileOffset counts words: 0x800 reaches exactly the end of this 0x1000-byte image, and
    // 0x80000000 would double to 2^32.
    const Case cases[] = {
        { "as written", [] (std::string s) { return s; }, true },
        { "no flash model", replace ("QZ61-NOR-16", ""), false },
        { "no reserved sector", replace ("0xC000\r", ""), false },
        { "block size 0", replace ("Size = 0x1000", "Size = 0"), false },
        { "block size odd", replace ("Size = 0x1000", "Size = 0x101"), false },
        { "block size 0x10000", replace ("Size = 0x1000", "Size = 0x10000"), true },
        { "block size 0x10002", replace ("Size = 0x1000", "Size = 0x10002"), false },
        { "MaxWriteBack 0", replace ("MaxWriteBack", "MaxWriteBack = 0"), false },
        { "MaxSectorEraseTime 0", replace ("MaxSectorEraseTime", "MaxSectorEraseTime = 0"), false },
        { "an erase cycle short", replace ("EraseData6", ""), false },
        { "one erase cycle more", append ("[Sector Erase Cycle]\r\nEraseCycles = 6\r\nEraseAddr7 = 1\r\nEraseData7 = 1\r\n"), false },
        { "cycles before their enabling key are ignored",
          replace ("WriteBufferCycles = 4", "WriteBufferAddr0 = 0x555\r\nWriteBufferData0 = 0xAA\r\nWriteBufferCycles = 4"), true },
        { "a cycle entry after a new header is ignored", append ("[Program Cycle]\r\nProgramAddr4 = 0x555\r\n"), true },
        { "an unknown key in a cycle section is ignored", append ("[Program Cycle]\r\nProgramCycles = 3\r\nSpeed = 9\r\n"), true },
        { "a key with address and data counts as an address",
          append ("[Program Cycle]\r\nProgramCycles = 4\r\nDataAddr = 1\r\nProgramData4 = 2\r\n"), true },
        { "a line without = in a keyed section", append ("[Time]\r\nMaxWriteBack\r\n"), false },
        { "a number that does not parse", append ("[Block Size]\r\nSize = 0x10G\r\n"), false },
        { "a reserved entry that does not parse", append ("[Reserved Sector]\r\n0x12Z\r\n"), false },
        { "unknown sections and keys", append ("[Voltage]\r\nlow\r\n[Time]\r\nMinWait = 3\r\n// note\r\n; note\r\n"), true },
        { "a line before the first header", Edit ([] (std::string s) { return "Stray = 1\r\n" + s; }), true },
        { "a header without ]", append ("[Time\r\n"), false },
        { "no sector list", sectors (""), false },
        { "one sector", sectors ("0x0\r\n"), false },
        { "sectors descending", sectors ("0x0\r\n0x8000\r\n0x4000\r\n"), false },
        { "sectors repeated", sectors ("0x0\r\n0x4000\r\n0x4000\r\n0x8000\r\n"), false },
        { "sectors too small for the image", sectors ("0x0\r\n0x200\r\n0x400\r\n"), false },
        { "sectors just large enough", sectors ("0x0\r\n0x400\r\n0x800\r\n"), true },
        { "the last sector ends at the last word address", sectors ("0xFFFF0000\r\n0xFFFF8000\r\n"), true },
        { "the last sector ends past the word addresses", sectors ("0xFFFF0000\r\n0xFFFF9000\r\n"), false },
        { "an erase cycle address past the word addresses",
          Edit ([=] (std::string s) { return sectors ("0xFFFF0000\r\n0xFFFF8000\r\n") (replaceLine (s, "EraseAddr1", "EraseAddr1 = 0x10000")); }),
          false },
        { "offset of half the image", replace ("FileOffset", "FileOffset = 0x800"), true },
        { "offset past half the image", replace ("FileOffset", "FileOffset = 0x801"), false },
        { "offset that doubles to 2^32", replace ("FileOffset", "FileOffset = 0x80000000"), false },
    };

    for (const auto& c : cases)
    {
        // Each edit starts from a fresh copy of the valid text.
        const auto driver = load (c.edit (good), image);
        EXPECT_EQ (driver != nullptr, c.loads) << c.what;
    }
}

TEST_F (ParallelFlash, SectorsAreCountedUpToTheImage)
{
    // Sectors of 0x10000 bytes; a reserved sector outside the list.
    chip.sectorAddresses = { 0x0000, 0x8000, 0x10000 };
    chip.reservedSectors = { 0x20000 };

    struct Case { std::size_t image; std::int32_t sectors; };
    // Steps are sectors plus two. 0x10001 bytes reach one byte into the second sector, and even a
    // 1-byte image takes one sector.
    for (const auto& c : { Case { 0x10000, 1 }, Case { 0x10001, 2 }, Case { 0x20001, 3 }, Case { 0x30000, 3 }, Case { 1, 1 } })
    {
        const auto driver = load (a2Settings (chip), patternImage (c.image));
        ASSERT_NE (driver, nullptr) << c.image;
        EXPECT_EQ (driver->GetSectorCount(), c.sectors) << c.image;
        EXPECT_EQ (driver->GetStepCount(), c.sectors + 2) << c.image;
    }

    // Three sectors, the last as large as the gap before it, hold 3 × 0x10000 bytes, so 0x30001 is
    // refused.
    EXPECT_EQ (load (a2Settings (chip), patternImage (0x30001)), nullptr);
}

TEST_F (ParallelFlash, WritesASectorAsEraseStatusCyclesHeaderAndData)
{
    const auto image = patternImage (0x100);
    const auto driver = loadFor (image);
    ASSERT_NE (driver, nullptr);
    ASSERT_TRUE (runAllSteps (*driver));

    const auto sum = AXUpdate::WordSum16 (image.data(), image.size());
    // Handshake ending in 0x01, six erase cycles whose last address is the sector's own (0), and
    // two status reads. Then the program cycles: a count of 6, then three address/data pairs as
    // 16-bit little-endian values. Then a header for 0x80 words with the word sum, the 0x100 image
    // bytes, and the 0x08 query for 0x80 words at address 0.
    const std::vector<Bytes> expected {
        { 0x01, protocol::handshakeCode[0], protocol::handshakeCode[1], 0x01 },
        erasePacket (0x555, 0xAA), erasePacket (0x2AA, 0x55), erasePacket (0x555, 0x80),
        erasePacket (0x555, 0xAA), erasePacket (0x2AA, 0x55), erasePacket (0x0000, 0x30),
        { 0x03, 0, 0, 0, 0 },
        { 0x03, 0, 0, 0, 0 },
        { 0x04, 6, 0x55, 0x05, 0xAA, 0x00, 0xAA, 0x02, 0x55, 0x00, 0x55, 0x05, 0xA0, 0x00 },
        { 0x07, 0, 0, 0, 0, 0x80, 0x00, std::uint8_t (sum), std::uint8_t (sum >> 8), 0, 0, 0 },
        image,
        { 0x08, 0, 0, 0, 0, 0x80, 0, 0, 0, 0 },
    };
    EXPECT_EQ (keyboard.packets(), expected);

    // The first status read waits the long pause, the next the short one.
    EXPECT_EQ (sleeper.pauses(), (std::vector<std::chrono::milliseconds> { 700ms, 20ms }));
}

TEST_F (ParallelFlash, EraseCyclesAreAddedToTheSectorAddressExceptOnAChipStartingAt0x1400)
{
    // 0x8010 bytes need two sectors, at word addresses 0 and 0x4000 on the default chip.
    const auto image = patternImage (0x8000 + 0x10);

    const auto firstCycles = [&]
    {
        std::vector<std::uint32_t> addresses;

        for (const auto& packet : packetsOf (keyboard.packets(), 0x02, 7))
            addresses.push_back (std::uint32_t (packet[1]) | std::uint32_t (packet[2]) << 8 | std::uint32_t (packet[3]) << 16 | std::uint32_t (packet[4]) << 24);

        return addresses;
    };

    {
        const auto driver = loadFor (image);
        ASSERT_NE (driver, nullptr);
        ASSERT_TRUE (runAllSteps (*driver));
        // On the default chip every cycle address gets the sector address added: 0x4000 + 0x555 =
        // 0x4555.
        EXPECT_EQ (firstCycles(), (std::vector<std::uint32_t> { 0x555, 0x2AA, 0x555, 0x555, 0x2AA, 0x0000,
                                                                0x4555, 0x42AA, 0x4555, 0x4555, 0x42AA, 0x4000 }));
    }

    // clearRecord drops the packets, so firstCycles sees only the second run.
    keyboard.clearRecord();
    chip.sectorAddresses = { 0x1400, 0x5400, 0x9400 };
    chip.reservedSectors = { 0x9400 };
    const auto driver = loadFor (image);
    ASSERT_NE (driver, nullptr);
    ASSERT_TRUE (runAllSteps (*driver));
    // With sectors from 0x1400, only the last cycle, at address 0, takes the sector address; the
    // other five go out as written.
    EXPECT_EQ (firstCycles(), (std::vector<std::uint32_t> { 0x555, 0x2AA, 0x555, 0x555, 0x2AA, 0x1400,
                                                            0x555, 0x2AA, 0x555, 0x555, 0x2AA, 0x5400 }));
}

TEST_F (ParallelFlash, TheMemoryHoldsTheImageAndReservedSectorsKeepTheirContent)
{
    // Five sectors of 0x8000 bytes, the fourth reserved; the image reaches into the fifth.
    const auto image = patternImage (0x20000 + 0x123, 5);

    for (const bool buffer : { false, true })
    {
        SCOPED_TRACE (buffer ? "buffer programming" : "word programming");
        // A keyboard on its own link for each pass, so packets and erase counts of the two passes
        // stay apart.
        KeyboardOnLink run;
        auto& fresh = run.keyboard;
        fresh.attachNorFlash (chip);
        fresh.setBusyReadsPerErase (3);
        const auto before = fresh.norMemory();

        A2Choices choices;
        choices.bufferProgramming = buffer;
        choices.blockSize = 0x1000;
        writePack (a2Settings (chip, choices), image);
        const auto driver = driverOn (run.link);
        ASSERT_TRUE (driver->Load());
        // Five sectors plus two; the reserved fourth counts as a step though it is never erased.
        EXPECT_EQ (driver->GetStepCount(), 7);
        ASSERT_TRUE (runAllSteps (*driver));

        EXPECT_EQ (fresh.norMemory(), expectedMemory (before, image, 0, 5));
        EXPECT_EQ (fresh.norErases(), (std::map<std::uint32_t, int> { { 0x0000, 1 }, { 0x4000, 1 }, { 0x8000, 1 }, { 0x10000, 1 } }));

        // Four packets of 0x1000 words a full sector, one for the last.
        EXPECT_EQ (packetsOf (fresh.packets(), 0x07, 12).size(), 3u * 4 + 1);
        // One program-cycle packet per written sector: 0x05 of 23 bytes with buffer programming,
        // 0x04 of 14 bytes otherwise. The 8-byte 0x06 packets appear only with buffer programming.
        EXPECT_EQ (packetsOf (fresh.packets(), buffer ? 0x05 : 0x04, buffer ? 23 : 14).size(), 4u);
        EXPECT_EQ (packetsOf (fresh.packets(), 0x06, 8).size(), buffer ? 4u : 0u);

        // The check asks for each written sector's words, the last one's part only.
        const auto checks = packetsOf (fresh.packets(), 0x08, 10);
        ASSERT_EQ (checks.size(), 4u);
        // The last query starts at word 0x10000 and asks for 0x91 words: the fifth sector holds
        // 0x123 image bytes, 0x91 whole words and an odd byte.
        EXPECT_EQ (checks[3], (Bytes { 0x08, 0x00, 0x00, 0x01, 0x00, 0x91, 0x00, 0x00, 0x00, 0x00 }));
    }
}

TEST_F (ParallelFlash, TheFileOffsetSkipsTheStartOfTheImageAndAnOddLastByteIsNotWritten)
{
    // 0x8211 bytes; FileOffset 0x100 puts the data start at byte 0x200, leaving 0x8011 bytes: one
    // full sector of 0x8000 and 0x11 more.
    const auto image = patternImage (0x200 + 0x8000 + 0x11, 9);
    A2Choices choices;
    choices.fileOffset = 0x100;
    keyboard.attachNorFlash (chip);
    const auto before = keyboard.norMemory();
    const auto driver = load (a2Settings (chip, choices), image);
    ASSERT_NE (driver, nullptr);
    EXPECT_EQ (driver->GetDataStart(), 0x200u);
    EXPECT_EQ (driver->GetSectorCount(), 2);
    ASSERT_TRUE (runAllSteps (*driver));

    const auto memory = keyboard.norMemory();
    EXPECT_EQ (memory, expectedMemory (before, image, 0x200, 2));
    EXPECT_EQ (memory[0], image[0x200] | image[0x201] << 8);
    EXPECT_EQ (memory[0x4008], 0xFFFF);   // the odd byte's word stays erased
    // The second sector's query asks for 8 words: 0x11 bytes without the odd one.
    EXPECT_EQ (packetsOf (keyboard.packets(), 0x08, 10).back()[5], 0x08);
}

TEST_F (ParallelFlash, ALastSectorOfOneByteIsErasedButGetsNoData)
{
    chip.sectorAddresses = { 0x0000, 0x8000, 0x10000 };
    chip.reservedSectors = { 0x20000 };
    // 0x10001 bytes leave one byte for the second sector of 0x8000 words, less than a word.
    const auto driver = loadFor (patternImage (0x10001));
    ASSERT_NE (driver, nullptr);
    ASSERT_TRUE (runAllSteps (*driver));

    EXPECT_EQ (keyboard.norErases().size(), 2u);
    // Headers go only to the first sector: 0x8000 words in blocks of 0x1000 make 8.
    EXPECT_EQ (packetsOf (keyboard.packets(), 0x07, 12).size(), 0x10000u / 2 / 0x1000);
    EXPECT_EQ (packetsOf (keyboard.packets(), 0x04, 14).size(), 2u);
    // The second sector is still erased and gets its cycles, and its query asks for 0 words at
    // 0x8000.
    EXPECT_EQ (packetsOf (keyboard.packets(), 0x08, 10).back(), (Bytes { 0x08, 0x00, 0x80, 0, 0, 0, 0, 0, 0, 0 }));
}

TEST_F (ParallelFlash, AFullPacketOf0x10000WordsCarriesACountOf0)
{
    chip.sectorAddresses = { 0x0000, 0x10000, 0x20000 };
    chip.reservedSectors = { 0x20000 };
    A2Choices choices;
    choices.blockSize = 0x10000;
    keyboard.attachNorFlash (chip);
    const auto before = keyboard.norMemory();
    const auto image = patternImage (0x20000 + 0x40);
    const auto driver = load (a2Settings (chip, choices), image);
    ASSERT_NE (driver, nullptr);
    ASSERT_TRUE (runAllSteps (*driver));

    const auto headers = packetsOf (keyboard.packets(), 0x07, 12);
    ASSERT_EQ (headers.size(), 2u);
    EXPECT_EQ (headers[0][5] | headers[0][6] << 8, 0);
    // The first sector's 0x10000 words go in one packet whose 16-bit count wraps to 0; the 0x40
    // bytes left make 0x20 words.
    EXPECT_EQ (headers[1][5] | headers[1][6] << 8, 0x20);
    EXPECT_EQ (keyboard.norMemory(), expectedMemory (before, image, 0, 2));
}

TEST_F (ParallelFlash, ASectorIsErasedAfterTwoErasedReadsInARow)
{
    // Replies: 1 handshake, 2 to 7 the erase echoes, then the status reads.
    const auto driver = loadFor (patternImage (0x100));
    ASSERT_NE (driver, nullptr);
    // Reply 9 is the second status read. Zeroing its status word breaks the run of erased reads,
    // so two more reads follow, four in all.
    keyboard.changeReplyByte (9, 5, 0x00);
    keyboard.changeReplyByte (9, 6, 0x00);
    ASSERT_TRUE (runAllSteps (*driver));
    EXPECT_EQ (packetsOf (keyboard.packets(), 0x03, 5).size(), 4u);

    keyboard.clearRecord();
    keyboard.setBusyReadsPerErase (5);
    ASSERT_TRUE (driver->WriteBlock (0));
    // Five busy reads, then two erased ones: seven queries.
    EXPECT_EQ (packetsOf (keyboard.packets(), 0x03, 5).size(), 7u);
}

TEST_F (ParallelFlash, ASectorThatStaysBusyIsErasedAgainAtMostFiveTimes)
{
    A2Choices choices;
    choices.maxSectorEraseTime = 760;   // passed at the fifth status read
    keyboard.setBusyReadsPerErase (1000000);
    const auto driver = loadFor (patternImage (0x100), choices);
    ASSERT_NE (driver, nullptr);
    // Only Connect, so WriteBlock(0) can be tried on its own.
    ASSERT_TRUE (driver->Connect (5));

    EXPECT_FALSE (driver->WriteBlock (0));
    // The first erase and five re-erases.
    EXPECT_EQ (erasesOf (0), 6);
    // The query count stays bounded, so the time limit ends each round of polling.
    EXPECT_LT (packetsOf (keyboard.packets(), 0x03, 5).size(), 50u);
    // A sector that never reads erased gets no program cycles.
    EXPECT_TRUE (packetsOf (keyboard.packets(), 0x04, 14).empty());

    // A chip slower than the limit but not stuck: the re-erases end it.
    keyboard.clearRecord();
    keyboard.setBusyReadsPerErase (1);
    choices.maxSectorEraseTime = 700;
    const auto slow = load (a2Settings (chip, choices), patternImage (0x100));
    ASSERT_NE (slow, nullptr);
    EXPECT_TRUE (slow->WriteBlock (0));
    // The count adds to the six from the first driver, so clearRecord leaves erase counts alone,
    // and the slow chip needs all six erases again.
    EXPECT_EQ (erasesOf (0), 6 + 6);
}

TEST_F (ParallelFlash, ProgramCyclesAreResentUntilEchoed)
{
    // Replies 10 on are the cycles' echoes while they differ.
    struct Case { bool buffer; int wrongEchoes; int erases; std::size_t cyclePackets; };
    // Word programming allows ten resends and buffer programming five. One more wrong echo
    // re-erases the sector, and its correct echo then adds a packet: 11 + 1 = 12 for word
    // programming.
    const Case cases[] = {
        { false, 10, 1, 11 },            // ten resends
        { false, 11, 2, 12 },            // the eleventh makes the sector start over
        { true, 5, 1, 6 },               // write-buffer cycles: five resends
        { true, 6, 2, 7 },
    };

    for (const auto& c : cases)
    {
        KeyboardOnLink run;
        auto& faulty = run.keyboard;
        faulty.attachNorFlash (chip);

        // Replies from 10 on are cycle echoes only while they differ; changing byte 1 makes each
        // one wrong.
        for (int reply = 10; reply < 10 + c.wrongEchoes; ++reply)
            faulty.changeReplyByte (reply, 1, 0x00);

        A2Choices choices;
        choices.bufferProgramming = c.buffer;
        writePack (a2Settings (chip, choices), patternImage (0x100));
        const auto driver = driverOn (run.link);
        ASSERT_TRUE (driver->Load());
        EXPECT_TRUE (runAllSteps (*driver)) << c.wrongEchoes;
        EXPECT_EQ (faulty.norErases().at (0), c.erases) << c.wrongEchoes;
        EXPECT_EQ (packetsOf (faulty.packets(), c.buffer ? 0x05 : 0x04, c.buffer ? 23 : 14).size(), c.cyclePackets) << c.wrongEchoes;
    }
}
