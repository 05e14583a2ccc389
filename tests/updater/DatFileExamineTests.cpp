/*
 * Tests DatFileExamine, which loads an update file, checks it, shows its model, version and
 * not-connected texts, and runs its packs' steps over a HidDevice link to a
 * SimulatedUpdateKeyboard. The UpdateFile fixture writes bytes to a scratch file and calls
 * LoadFile and then Examine; both must succeed before any text or step is available. Files are
 * built with UpdateFileBuilder. The step count is the sum of each pack's steps, and one Finish
 * closes the whole update.
 */
#include "core/DatFileExamine.h"
#include "support/ScopedVariable.h"
#include "support/ScratchFolder.h"
#include "support/updater/DriverSteps.h"
#include "support/updater/RecordingSleeper.h"
#include "support/updater/SimulatedUpdateKeyboard.h"
#include "support/updater/UpdateFileBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>


using namespace keyflash;
using namespace std::chrono_literals;

namespace
{
// The seed varies the pattern, so two packs in one file carry different images.
UpdatePack a1Pack (std::size_t imageSize, std::uint32_t blockLength = 64, std::uint32_t seed = 1)
{
    return { "A1", a1Settings (0x100000, 0, blockLength), patternImage (imageSize, seed) };
}

struct UpdateFile : testing::Test
{
    ScratchFolder folder;
    // Stands in as TMPDIR for one test, which then checks that nothing was created under it.
    ScratchFolder tempParent { "qz61-keyflash-tmp" };
    SimulatedUpdateKeyboard keyboard;
    HidDevice link { keyboard, 20ms };
    RecordingSleeper sleeper;
    DatFileExamine file { link, sleeper, FlashTiming {} };

    bool open (const std::vector<std::uint8_t>& bytes)
    {
        const auto path = folder.file ("update.dat").getFullPathName().toStdString();
        writeFileBytes (path, bytes);
        // The && means Examine runs only when LoadFile succeeds.
        return file.LoadFile (path) && file.Examine();
    }

    // Returns 0 when the step sent nothing. Otherwise returns the first byte of the first packet
    // the step sent, which is used as the command byte.
    std::uint8_t firstByteAfter (std::size_t packetsBefore) const
    {
        const auto packets = keyboard.packets();
        return packets.size() > packetsBefore ? packets[packetsBefore][0] : 0;
    }
};
} // namespace

TEST_F (UpdateFile, NothingIsShownOrRunBeforeAFilePassesItsChecks)
{
    // Before any load, the texts are empty and the not-connected text has its short form.
    EXPECT_EQ (file.GetProductModel(), "");
    EXPECT_EQ (file.GetFirmwareVersion(), "");
    EXPECT_EQ (file.GetNotConnectedMessage(), "The QZ61 is not connected.");
    EXPECT_EQ (file.GetStepCount(), 0);
    EXPECT_FALSE (file.RunStep (0));
    EXPECT_FALSE (file.Finish (true));
    EXPECT_TRUE (keyboard.packets().empty());
}

// The packs go to their drivers in memory: no temporary file is written, so
// no temporary folder can fail a good file.
TEST_F (UpdateFile, AGoodFileShowsItsTextsAndHandsItsPacksOverWithoutWritingAFile)
{
    const ScopedVariable tmpdir ("TMPDIR", tempParent.path().toRawUTF8());
    const auto pack = a1Pack (300);
    ASSERT_TRUE (open (UpdateFileBuilder().model ("QZ61").version ("V2.1.7").pack (pack).build()));

    EXPECT_EQ (file.GetProductModel(), "QZ61");
    EXPECT_EQ (file.GetFirmwareVersion(), "V2.1.7");
    // 300 bytes in 64-byte blocks make 5 blocks (four full ones and one of 44 bytes), plus 2 more
    // steps.
    EXPECT_EQ (file.GetStepCount(), 5 + 2);
    EXPECT_TRUE (tempParent.folder().findChildFiles (juce::File::findFilesAndDirectories, true).isEmpty());

    for (std::int32_t step = 0; step < file.GetStepCount(); ++step)
        ASSERT_TRUE (file.RunStep (step)) << step;

    const auto memory = keyboard.memory();
    // Only the image's own length of memory is compared; the bytes past it are not checked.
    EXPECT_EQ (std::vector<std::uint8_t> (memory.begin(), memory.begin() + static_cast<std::ptrdiff_t> (pack.image.size())),
               pack.image);
}

TEST_F (UpdateFile, TheNotConnectedTextNamesTheButtonsToHold)
{
    struct Case { const char* k1; const char* k2; const char* k3; std::string text; };
    const std::string shortText = "The QZ61 is not connected.";
    // Two keys are joined by "and", three by "+". Empty names still show as "". "%@%d" is inserted
    // as it stands, not used as a format string.
    const Case cases[] = {
        { "", "", "", shortText },
        { "Mode", "", "", "The QZ61 is not connected. Please hold down the \"Mode\" \r\n buttons while powering on the QZ61." },
        { "", "Shift", "", "The QZ61 is not connected. Please hold down the \"\" and \"Shift\" \r\n buttons while powering on the QZ61." },
        { "", "", "Edit", "The QZ61 is not connected. Please hold down the \"\" + \"\" + \"Edit\" \r\n buttons while powering on the QZ61." },
        { "%@%d", "B", "", "The QZ61 is not connected. Please hold down the \"%@%d\" and \"B\" \r\n buttons while powering on the QZ61." },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (open (UpdateFileBuilder().keys (c.k1, c.k2, c.k3).pack (a1Pack (64)).build()));
        EXPECT_EQ (file.GetNotConnectedMessage(), c.text);
    }
}

TEST_F (UpdateFile, TextFieldsEndAtTheirSizeAndAtAZeroByte)
{
    auto bytes = UpdateFileBuilder().model ("ABCDEFGHIJKLMNOPQRST").version ("V1").pack (a1Pack (64)).build();
    bytes[50] = 0xFF;   // not UTF-8
    // Resealing lets the altered file still pass its checks, as the ASSERT shows.
    resealUpdateFile (bytes);
    ASSERT_TRUE (open (bytes));
    // The model field holds 16 bytes, so the 20-letter model is cut to its first 16 letters.
    EXPECT_EQ (file.GetProductModel(), "ABCDEFGHIJKLMNOP");
    // The 0xFF byte that is not UTF-8 comes out as the replacement character U+FFFD (EF BF BD).
    EXPECT_EQ (file.GetFirmwareVersion(), "V1\xEF\xBF\xBD");
}

TEST_F (UpdateFile, TwoPacksRunAsOneSequence)
{
    // 3 and 5 blocks of 64 bytes: 5 + 7 steps.
    ASSERT_TRUE (open (UpdateFileBuilder().pack (a1Pack (192, 64, 1)).pack (a1Pack (300, 64, 2)).build()));
    // 192 bytes give 3 blocks and 300 bytes give 5, so (3 + 2) + (5 + 2) = 12 steps.
    ASSERT_EQ (file.GetStepCount(), 12);

    std::vector<std::uint8_t> commands;

    for (std::int32_t step = 0; step < 12; ++step)
    {
        const auto before = keyboard.packets().size();
        ASSERT_TRUE (file.RunStep (step)) << step;
        commands.push_back (firstByteAfter (before));
    }

    // Each pack starts with a 0x01 packet, sends one 0x07 packet per block and ends with 0x08. The
    // second pack's sequence begins again with its own 0x01.
    EXPECT_EQ (commands, (std::vector<std::uint8_t> { 0x01, 0x07, 0x07, 0x07, 0x08, 0x01, 0x07, 0x07, 0x07, 0x07, 0x07, 0x08 }));
    // Step indexes outside 0 to 11 fail on either side.
    EXPECT_FALSE (file.RunStep (12));
    EXPECT_FALSE (file.RunStep (-1));

    EXPECT_TRUE (file.Finish (true));
    // Two packs still produce only one finish status.
    EXPECT_EQ (keyboard.finishStatuses(), std::vector<int> { 0 });
}

TEST_F (UpdateFile, PacksOfTwoFamiliesRunAsOneUpdateWithOneFinish)
{
    const NorFlashLayout nor;
    const SerialFlashLayout serial;
    keyboard.attachNorFlash (nor);
    keyboard.attachSerialFlash (serial);
    const auto norBefore = keyboard.norMemory();
    const auto serialBefore = keyboard.serialMemory();

    // Two sectors of the parallel flash, two blocks of the serial one: 4 + 4 steps.
    const auto norImage = patternImage (0x8000 + 0x40, 11);
    // 0x10000 + 5 bytes spill into a second 0x10000 block, which is why 0x10000 to 0x30000 is
    // expected erased.
    const auto serialImage = patternImage (0x10000 + 5, 12);
    ASSERT_TRUE (open (UpdateFileBuilder().pack ({ "A2", a2Settings (nor), norImage })
                                          .pack ({ "C1", c1Settings (serial), serialImage }).build()));
    ASSERT_EQ (file.GetStepCount(), 8);

    for (std::int32_t step = 0; step < 8; ++step)
        ASSERT_TRUE (file.RunStep (step)) << step;

    EXPECT_TRUE (file.Finish (true));
    EXPECT_EQ (keyboard.finishStatuses(), std::vector<int> { 0 });
    EXPECT_FALSE (keyboard.isOpen());

    std::vector<int> chipTypes;
    // Byte 3 of each handshake gives the chip type: 1 for the A2 pack, then 3 for the C1 pack, in
    // pack order.
    for (const auto& handshake : packetsOf (keyboard.packets(), 0x01, 4))
        chipTypes.push_back (handshake[3]);
    EXPECT_EQ (chipTypes, (std::vector<int> { 1, 3 }));

    // The parallel flash: its first two sectors (words 0 to 0x7FFF) erased
    // and holding the image, the rest as it was.
    auto words = norBefore;
    // Each image byte pair becomes one little-endian word. 0x8040 bytes fill words 0 to 0x401F,
    // and the rest of the erased range stays 0xFFFF.
    std::fill (words.begin(), words.begin() + 0x8000, std::uint16_t (0xFFFF));
    for (std::size_t w = 0; w < norImage.size() / 2; ++w)
        words[w] = std::uint16_t (norImage[2 * w] | norImage[2 * w + 1] << 8);
    EXPECT_EQ (keyboard.norMemory(), words);

    auto expected = serialBefore;
    std::fill (expected.begin() + 0x10000, expected.begin() + 0x30000, std::uint8_t (0xFF));
    std::copy (serialImage.begin(), serialImage.end(), expected.begin() + 0x10000);
    EXPECT_EQ (keyboard.serialMemory(), expected);
}

TEST_F (UpdateFile, AFailedCheckLeavesTheFileNotReady)
{
    ASSERT_TRUE (open (UpdateFileBuilder().pack (a1Pack (100)).build()));
    auto bad = UpdateFileBuilder().pack (a1Pack (100)).build();
    // One flipped bit must fail the checks and also drop the good file loaded just before.
    bad[10] ^= 1;
    EXPECT_FALSE (open (bad));
    EXPECT_EQ (file.GetStepCount(), 0);
    EXPECT_EQ (file.GetProductModel(), "");
    EXPECT_FALSE (file.RunStep (0));
}
