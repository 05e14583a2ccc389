/*
 * Tests the number parsing and 16-bit sums of AXUpdate, then drives an A1Update over a HidDevice
 * whose other end is a SimulatedUpdateKeyboard. The fixture tests read the packets the keyboard
 * recorded and script its replies with changeReplyByte and dropReply. Both take a reply number
 * counted from 1, as the Connect test's loop over replies 1 to 5 for five attempts shows. Connect,
 * VerifyChecksum and Finish are checked for their retries, their echo checks and whether they
 * close the link.
 */
#include "core/A1Update.h"
#include "core/UpdateProtocol.h"
#include "support/updater/SimulatedUpdateKeyboard.h"
#include "support/updater/UpdateFileBuilder.h"

#include <gtest/gtest.h>

using namespace keyflash;
using namespace std::chrono_literals;

// Hex takes a 0x prefix or an H suffix in either case, K and M multiply by 1024 and 1024 * 1024,
// and plain digits are decimal, so "12" is 12 and not 0x12. A value past 32 bits still parses and
// keeps only its low 32 bits, so 0x100000000 gives 0.
TEST (ParseNumber, ReadsHexDecimalAndSizes)
{
    struct Case { const char* text; bool ok; std::uint32_t value; };
    const Case cases[] = {
        { "0x1F", true, 31 }, { "1FH", true, 31 }, { "0x1fh", true, 31 }, { "64K", true, 65536 }, { "64k", true, 65536 },
        { "2M", true, 2u * 1024 * 1024 }, { "7", true, 7 }, { "12", true, 12 }, { "x", false, 0 }, { "0x", false, 0 },
        { "0x1G", false, 0 }, { "", false, 0 }, { "0xFFFFFFFF", true, 0xFFFFFFFF }, { "0x100000000", true, 0 },
    };

    for (const auto& c : cases)
    {
        // The value starts at 12345 so a success that wrote nothing shows up. It is checked only
        // when parsing succeeds, so a failed parse may leave any value.
        std::uint32_t value = 12345;
        EXPECT_EQ (AXUpdate::ParseNumber (c.text, value), c.ok) << c.text;

        if (c.ok)
        {
            EXPECT_EQ (value, c.value) << c.text;
        }
    }
}

TEST (Sums, WordsLeaveTheOddByteOutAndBytesWrapAt16Bits)
{
    const std::uint8_t bytes[] = { 0x01, 0x02, 0x03 };
    // Words are little-endian pairs: 01 02 gives 0x0201, and the odd third byte is not added. The
    // byte sum is 1 + 2 + 3 = 6.
    EXPECT_EQ (AXUpdate::WordSum16 (bytes, 3), 0x0201);
    EXPECT_EQ (AXUpdate::ByteSum16 (bytes, 3), 6);
    EXPECT_EQ (AXUpdate::ByteSum16 (bytes, 0), 0);
    EXPECT_EQ (AXUpdate::WordSum16 (nullptr, 3), 0);

    const std::vector<std::uint8_t> many (300, 0xFF);
    // 300 * 255 = 76500, which wraps to 76500 - 65536 = 10964.
    EXPECT_EQ (AXUpdate::ByteSum16 (many.data(), many.size()), (300 * 255) & 0xFFFF);
}

namespace
{
// An "A1" driver loaded from its pack, on a simulated keyboard.
struct DriverBase : testing::Test
{
    // The members are built in declaration order, so the keyboard exists before the link that uses
    // it, and the link exists before the driver.
    SimulatedUpdateKeyboard keyboard;
    HidDevice link { keyboard, 20ms };
    std::vector<std::uint8_t> image = patternImage (100);
    std::unique_ptr<A1Update> driver;

    void SetUp() override
    {
        const auto settings = a1Settings (0x10000, 0, 64);
        driver = std::make_unique<A1Update> (PackSections { { settings.begin(), settings.end() }, image }, link);
        // An ASSERT in SetUp stops the test, so every test below starts with a loaded driver.
        ASSERT_TRUE (driver->Load());
    }
};
} // namespace

TEST_F (DriverBase, ConnectSendsTheHandshakeWithTheChipType)
{
    ASSERT_TRUE (driver->Connect (5));

    const auto packets = keyboard.packets();
    ASSERT_EQ (packets.size(), 1u);
    // The single handshake packet is 0x01, the two handshake code bytes, and the chip type 2.
    EXPECT_EQ (packets[0], (std::vector<std::uint8_t> { 0x01, protocol::handshakeCode[0], protocol::handshakeCode[1], 2 }));
}

TEST_F (DriverBase, ConnectRetriesWithoutPauseAndGivesUpAfterItsAttempts)
{
    // The first reply is refused and the second goes missing, so Connect succeeds on its third
    // attempt without any pause.
    keyboard.changeReplyByte (1, 0, 0xF2);
    keyboard.dropReply (2);
    EXPECT_TRUE (driver->Connect (3));
    EXPECT_EQ (keyboard.packets().size(), 3u);

    SimulatedUpdateKeyboard refusing;
    HidDevice refusingLink (refusing, 5ms);
    // A driver with empty pack sections can still connect, because Connect does not need Load.
    A1Update other ({}, refusingLink);
    for (int reply = 1; reply <= 5; ++reply)
        refusing.changeReplyByte (reply, 0, 0x00);

    EXPECT_FALSE (other.Connect (5));
    EXPECT_EQ (refusing.packets().size(), 5u);
}

TEST_F (DriverBase, ConnectWithNoAttemptsOrNoKeyboardSendsNothing)
{
    // Once the link is closed and two keyboards are attached, the link cannot be opened again, so
    // Connect sends nothing.
    EXPECT_FALSE (driver->Connect (0));
    EXPECT_TRUE (keyboard.packets().empty());

    keyboard.setAttachedDevices (2);
    link.Close();
    EXPECT_FALSE (driver->Connect (5));
    EXPECT_TRUE (keyboard.packets().empty());
}

TEST_F (DriverBase, ChecksumReplyMustEchoTheQueryAndCarryTheSum)
{
    ASSERT_TRUE (link.EnsureConnected());
    // Sixteen bytes of 0xFF sum to 16 * 255 = 4080.
    const auto erased = AXUpdate::ByteSum16 (std::vector<std::uint8_t> (16, 0xFF).data(), 16);

    EXPECT_TRUE (driver->VerifyChecksum (0x100, 16, erased));
    EXPECT_FALSE (driver->VerifyChecksum (0x100, 16, static_cast<std::uint16_t> (erased + 1)));

    // The two calls above used replies 1 and 2, so replies 3 to 11 each spoil one of the nine
    // echoed bytes in turn.
    for (std::size_t byte = 0; byte < 9; ++byte)
    {
        keyboard.changeReplyByte (3 + static_cast<int> (byte), byte, 0x77);
        EXPECT_FALSE (driver->VerifyChecksum (0x100, 16, erased)) << "echo byte " << byte;
    }
}

TEST_F (DriverBase, FinishTellsTheResultAndClosesTheLinkEvenWhenNotEchoed)
{
    ASSERT_TRUE (link.EnsureConnected());
    EXPECT_TRUE (driver->Finish (false));
    EXPECT_FALSE (link.IsOpen());

    // Finish(true) fails when the second reply's byte 3 is changed, yet the link is still closed.
    keyboard.changeReplyByte (2, 3, 0x01);
    EXPECT_FALSE (driver->Finish (true));
    EXPECT_FALSE (link.IsOpen());

    // Finish(false) sent status 1 and Finish(true) sent status 0, and each call released the
    // library once.
    EXPECT_EQ (keyboard.finishStatuses(), (std::vector<int> { 1, 0 }));
    EXPECT_EQ (keyboard.exitCount(), 2);
}

TEST_F (DriverBase, FinishWithoutAKeyboardLeavesTheLinkAlone)
{
    keyboard.setAttachedDevices (0);
    EXPECT_FALSE (driver->Finish (true));
    EXPECT_EQ (keyboard.exitCount(), 0);
}
