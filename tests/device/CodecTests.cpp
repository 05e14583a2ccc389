/*
 * Golden-byte tests for the message codecs: SysEx dump packets, requests, headers, handshakes,
 * keep-alives and mode commands; eleven-byte Play Mode messages and their parser; and the reader
 * for the keyboard's mode reply. Each table pairs an input with exact expected bytes or a parsed
 * value, and hex and fromHex turn both into text for comparison. One loop also checks that every
 * byte between the frame markers stays within 7 bits.
 */
#include <gtest/gtest.h>

#include "device/ModeReply.h"
#include "device/PlayModeMessage.h"
#include "device/SysExMessages.h"
#include "support/device/Hex.h"

namespace
{
    // Builds an 8192-byte zeroed block with the given name bytes copied in from offset 16, which
    // is where multiHeader reads the name from in the cases below.
    MidiBytes multiBlockNamed (const MidiBytes& name)
    {
        MidiBytes block (8192, 0);
        std::copy (name.begin(), name.end(), block.begin() + 16);
        return block;
    }

    // Builds n repetitions of " 00" so that expected strings can spell out zero padding compactly;
    // zeros (16) yields 48 characters.
    std::string zeros (int n)
    {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += " 00";
        return text;
    }

    struct GoldenMessage
    {
        const char* what;
        MidiBytes built;
        std::string expected;
    };

    // Wraps raw data in a C_Package whose length field is the data size cast to int16_t, then
    // builds packet number index from it.
    MidiBytes packetOf (const MidiBytes& data, int index)
    {
        C_Package package;
        package.bytes = data;
        package.length = static_cast<int16_t> (data.size());
        return SysExMessages::packet (package, index);
    }
}

TEST (SysExCodec, BuildsEveryMessageByteForByte)
{
    const auto name = multiBlockNamed ({ 'S', 'p', 'l', 'i', 't' });
    const auto sixteen = multiBlockNamed (fromHex ("41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50"));
    const auto highBits = multiBlockNamed ({ 0xC1, 0xE9 });

    const GoldenMessage cases[] = {
        { "packet 5 of three bytes", packetOf ({ 1, 2, 3 }, 5), "F0 7E 10 07 02 00 05 02 01 02 03 24 F7" },
        { "multi request, sending", SysExMessages::multiRequest (9, true, false), "F0 7E 10 07 03 00 4D 55 4C 20 01 30 30 39 F7" },
        { "multi request, receiving", SysExMessages::multiRequest (127, false, true), "F0 7E 00 07 03 10 4D 55 4C 20 00 31 32 37 F7" },
        { "global request, receiving", SysExMessages::globalRequest (0, true), "F0 7E 00 07 03 10 47 4C 42 20 30 30 30 F7" },
        { "global request, sending", SysExMessages::globalRequest (0, false), "F0 7E 10 07 03 00 47 4C 42 20 30 30 30 F7" },
        { "global header", SysExMessages::globalHeader(), "F0 7E 10 07 01 00 20 00 01 00 00" + zeros (16) + " F7" },
        { "multi header", SysExMessages::multiHeader (name.data()), "F0 7E 10 07 01 00 20 00 40 00 00 53 70 6C 69 74" + zeros (11) + " F7" },
        { "multi header, 16-character name", SysExMessages::multiHeader (sixteen.data()),
          "F0 7E 10 07 01 00 20 00 40 00 00 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 F7" },
        { "multi header, name bytes kept to 7 bits", SysExMessages::multiHeader (highBits.data()),
          "F0 7E 10 07 01 00 20 00 40 00 00 41 69" + zeros (14) + " F7" },
        { "ack, receiving", SysExMessages::handshake (SysExCommand::Ack, true), "F0 7E 00 7F 00 F7" },
        { "nak, receiving", SysExMessages::handshake (SysExCommand::Nak, true), "F0 7E 00 7E 00 F7" },
        { "cancel, receiving", SysExMessages::handshake (SysExCommand::Cancel, true), "F0 7E 00 7D 00 F7" },
        { "cancel, sending", SysExMessages::handshake (SysExCommand::Cancel, false), "F0 7E 10 7D 00 F7" },
        { "end of file", SysExMessages::handshake (SysExCommand::EndOfFile, false), "F0 7E 10 7B 00 F7" },
        { "keep-alive", SysExMessages::keepAlive (5), "F0 7E 00 07 03 10 48 41 4E 44 00 00 05 F7" },
        { "EDIT on a QZ61_ port", SysExMessages::modeCommand (true, 6), "F0 7E 10 07 03 00 45 44 49 54 00 00 06 F7" },
        { "PLAY on a QZ61_ port", SysExMessages::modeCommand (false, 6), "F0 7E 10 07 03 00 50 4C 41 59 00 00 06 F7" },
        { "EDIT on another port", SysExMessages::modeCommand (true, 5), "F0 7E 10 07 03 00 45 44 49 54 00 00 05 F7" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (hex (c.built), hex (fromHex (c.expected))) << c.what;

        // The loop skips the first and last bytes, the F0 and F7 frame markers; every byte between
        // them must be a 7-bit data byte.
        for (size_t i = 1; i + 1 < c.built.size(); ++i)
            EXPECT_LT (c.built[i], 0x80) << c.what << ", byte " << i;
    }
}

TEST (SysExCodec, BuildSysExFramesThePayloadOfAPacket)
{
    MidiBytes message { 0x11, 0x22 };
    SysExFields fields;
    fields.packetNumber = 97;
    buildSysEx (message, SysExCommand::DumpPacket, fields);

    ASSERT_EQ (message.size(), 12u);
    // With packet number 97 (0x61) and payload 11 22, the checksum is (126+16+7+2+97+1+17+34) &
    // 0x7F = 300 & 0x7F = 0x2C. The 01 before the payload matches the two-byte payload.
    EXPECT_EQ (hex (message), "F0 7E 10 07 02 00 61 01 11 22 " + hex ({ static_cast<uint8_t> ((0x7E + 0x10 + 7 + 2 + 97 + 1 + 0x11 + 0x22) & 0x7F) }) + " F7");
}

TEST (PlayModeMessages, BuildsElevenBytesWithEveryFieldClamped)
{
    const struct { int kind, param, value; const char* expected; } cases[] = {
        { 0, 39, 100, "F0 07 07 43 00 10 06 00 27 64 F7" },     // key press
        { 0, 39, 0,   "F0 07 07 43 00 10 06 00 27 00 F7" },     // key release
        { 2, 5, 0,    "F0 07 07 43 00 10 06 02 05 00 F7" },     // multi 5 selected
        { 1, 31, 200, "F0 07 07 43 00 10 06 01 1F 7F F7" },     // value above 127
        { 1, -3, -1,  "F0 07 07 43 00 10 06 01 00 00 F7" },     // negative fields
        { 1, 300, 64, "F0 07 07 43 00 10 06 01 7F 40 F7" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (hex (playModeMessage (6, c.kind, c.param, c.value)), c.expected);
}

TEST (PlayModeMessages, RecognisesIncomingMessagesByTheirFrameAlone)
{
    // Recognition looks only at the leading F0, the trailing F7 and the length. Bytes 1 to 6 can
    // be anything, as the 01 02 03 04 05 06 cases show.
    const struct { const char* bytes; bool recognised; int kind, param, value; } cases[] = {
        { "F0 07 07 43 00 10 06 00 27 64 F7", true, 0, 39, 100 },
        { "F0 00 00 00 00 00 00 01 01 40",    false, 0, 0, 0 },      // no F7
        { "F0 01 02 03 04 05 06 01 1F F7",    true, 1, 31, 0x7F },   // 10 bytes: byte 9 is the F7
        { "F0 01 02 03 04 05 06 02 05 00 F7", true, 2, 5, 0 },
        { "F0 07 07 43 00 10 06 01 F7",       false, 0, 0, 0 },      // 9 bytes
        { "90 07 07 43 00 10 06 00 27 64 F7", false, 0, 0, 0 },
    };

    for (const auto& c : cases)
    {
        const auto event = parsePlayModeMessage (fromHex (c.bytes));
        ASSERT_EQ (event.has_value(), c.recognised) << c.bytes;

        if (event)
        {
            EXPECT_EQ (event->kind, c.kind) << c.bytes;
            EXPECT_EQ (event->param, c.param) << c.bytes;
            EXPECT_EQ (event->value, c.value) << c.bytes;
        }
    }
}

TEST (ModeReply, ReadsTheKeyboardsCurrentMultiOnlyInsideTheBank)
{
    const struct { const char* bytes; int expected; } cases[] = {
        { "F0 7E 00 07 03 10 45 44 49 54 30 31 32 F7", 12 },
        { "F0 7E 00 07 03 10 45 44 49 54 30 30 35 F7", 5 },
        { "F0 7E 00 07 03 10 45 44 49 54 31 32 37 F7", 127 },
        { "F0 7E 00 07 03 10 45 44 49 54 31 32 38 F7", -1 },       // outside the bank
        { "F0 7E 00 07 03 10 45 44 49 54 39 39 39 F7", -1 },
        { "F0 7E 00 07 03 10 45 44 49 54 2D 30 35 F7", -1 },       // "-05"
        { "F0 7E 00 07 03 10 45 44 49 54 20 20 37 F7", 7 },        // leading blanks
        { "F0 7E 00 07 03 10 45 44 49 54 34 41 39 F7", 4 },        // stops at the first non-digit
        { "F0 7E 00 07 03 10 45 44 49 54 41 42 43 F7", 0 },        // no digit at all
        { "F0 7E 00 07 03 10 45 44 49 54 31 32 33",    123 },      // exactly 13 bytes
        { "F0 7E 00 07 03 10 45 44 49 54 31 F7",       -1 },       // shorter than 13
        { "F0 F7",                                     -1 },
    };

    for (const auto& c : cases)
    {
        MessageRecord answer;
        answer.bytes = fromHex (c.bytes);
        EXPECT_EQ (parseModeReply (answer), c.expected) << c.bytes;
    }
}
