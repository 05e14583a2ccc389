/*
 * Unit tests for the functions that capture a received SysEx reply into a record and read it.
 * Capture trims the bytes, buildMidi adds the framework message, and only after that do the
 * readers for command, packet fields, header size and checksum give answers. A captured but
 * unbuilt record reads as no command and no valid reply.
 */
#include <gtest/gtest.h>

#include "device/ReplyReader.h"
#include "support/device/Hex.h"

namespace
{
    // Wraps hex text in a framework MIDI message stamped 1.5 and captures it as an incoming reply.
    MessageRecord received (const std::string& text)
    {
        const auto bytes = fromHex (text);
        return captureReply (juce::MidiMessage (bytes.data(), static_cast<int> (bytes.size()), 1.5));
    }

    // Captures, then builds the framework message that the reader functions need.
    MessageRecord examined (const std::string& text)
    {
        auto record = received (text);
        buildMidi (record);
        return record;
    }

    // Number 5, length byte 2 (one less than its three data bytes 01 02 03), and a checksum that
    // fits.
    const char* const examplePacket = "F0 7E 10 07 02 00 05 02 01 02 03 24 F7";
}

TEST (ReplyReader, CaptureKeepsTheBytesUpToTheLastF7)
{
    // Bytes after the last F7 are dropped; with no F7 at all only the F0 is kept.
    const struct { const char* incoming; const char* kept; } cases[] = {
        { "F0 7E 00 7F 00 F7", "F0 7E 00 7F 00 F7" },
        { "F0 7E 00 7F 00 F7 01 02", "F0 7E 00 7F 00 F7" },
        { "F0 7E 00 7F F7 00 F7 05", "F0 7E 00 7F F7 00 F7" },
        { "F0 7E 00 7F 00", "F0" },
        { "F0 F7", "F0 F7" },
    };

    for (const auto& c : cases)
    {
        const auto record = received (c.incoming);
        EXPECT_EQ (hex (record.bytes), c.kept) << c.incoming;
        EXPECT_DOUBLE_EQ (record.timeStamp, 1.5);
        EXPECT_FALSE (record.midi.has_value()) << "the framework message is built when the record is examined";
    }
}

TEST (ReplyReader, ReadsTheCommandWithoutReadingPastTheBytesReceived)
{
    // The fourth byte picks Ack, Nak, Cancel, Wait or EndOfFile; 07 there is followed by 01, 02 or
    // 03 for header, packet or request. Unknown values and frames cut before the deciding byte
    // give None.
    const struct { const char* bytes; SysExCommand command; } cases[] = {
        { "F0 7E 00 7F 00 F7", SysExCommand::Ack },
        { "F0 7E 00 7E 00 F7", SysExCommand::Nak },
        { "F0 7E 00 7D 00 F7", SysExCommand::Cancel },
        { "F0 7E 00 7C 00 F7", SysExCommand::Wait },
        { "F0 7E 00 7B 00 F7", SysExCommand::EndOfFile },
        { "F0 7E 00 07 01 10 F7", SysExCommand::DumpHeader },
        { examplePacket, SysExCommand::DumpPacket },
        { "F0 7E 00 07 03 10 F7", SysExCommand::DumpRequest },
        { "F0 7E 00 07 05 10 F7", SysExCommand::None },
        { "F0 7E 00 7A 00 F7", SysExCommand::None },
        { "F0 F7", SysExCommand::None },
        { "F0 7E 00 F7", SysExCommand::None },
        { "F0 7E 00 07 F7", SysExCommand::None },
    };

    for (const auto& c : cases)
        EXPECT_EQ (replyCommand (examined (c.bytes)), c.command) << c.bytes;

    EXPECT_EQ (replyCommand (received ("F0 7E 00 7F 00 F7")), SysExCommand::None) << "no framework message yet";
}

TEST (ReplyReader, PairsAnswersWithTheMessageSentLast)
{
    using C = SysExCommand;
    const C sent[] = { C::Ack, C::Nak, C::Cancel, C::EndOfFile, C::DumpHeader, C::DumpPacket, C::DumpRequest, C::None };
    // Each row lists the last sent commands an answer may follow: EndOfFile only after an Ack, a
    // packet only after an Ack or Nak, and a request never.
    const struct { C answer; std::vector<C> acceptedAfter; } table[] = {
        { C::EndOfFile, { C::Ack } },
        { C::Wait, { C::DumpPacket, C::DumpHeader, C::DumpRequest } },
        { C::Cancel, { C::DumpPacket, C::DumpHeader, C::DumpRequest } },
        { C::Nak, { C::DumpPacket, C::DumpHeader, C::DumpRequest } },
        { C::Ack, { C::DumpPacket, C::DumpHeader, C::DumpRequest } },
        { C::DumpHeader, { C::DumpRequest } },
        { C::DumpPacket, { C::Ack, C::Nak } },
        { C::DumpRequest, {} },
        { C::None, {} },
    };

    for (const auto& row : table)
        for (auto last : sent)
        {
            // Every answer is tried after every sent command, so any pair absent from a row must
            // be refused.
            const bool expected = std::find (row.acceptedAfter.begin(), row.acceptedAfter.end(), last) != row.acceptedAfter.end();
            EXPECT_EQ (replyMatchesRequest (row.answer, last), expected)
                << "answer " << static_cast<int> (row.answer) << " after " << static_cast<int> (last);
        }
}

TEST (ReplyReader, WaitIsNeverAUsableAnswer)
{
    // Validity needs a usable command and a matching pairing: an Ack after an Ack fails the
    // pairing, and Wait fails even after a packet.
    EXPECT_TRUE (replyIsValid (examined ("F0 7E 00 7F 00 F7"), SysExCommand::DumpPacket));
    EXPECT_FALSE (replyIsValid (examined ("F0 7E 00 7C 00 F7"), SysExCommand::DumpPacket));
    EXPECT_FALSE (replyIsValid (examined ("F0 7E 00 7F 00 F7"), SysExCommand::Ack));
    EXPECT_FALSE (replyIsValid (received ("F0 7E 00 7F 00 F7"), SysExCommand::DumpPacket)) << "not examined";
    EXPECT_FALSE (replyIsValid (MessageRecord {}, SysExCommand::DumpPacket));
}

TEST (ReplyReader, ChecksAPacketsChecksumAndLength)
{
    EXPECT_TRUE (replyChecksumOk (examined (examplePacket)));

    // Where the length byte changes, the checksum is refitted to it, so only the length check can
    // catch it; wellFormed says whether length and data pointer stay readable.
    const struct { const char* bytes; const char* what; bool wellFormed; } broken[] = {
        { "F0 7E 10 07 02 00 05 02 01 02 04 24 F7", "a data byte changed", true },
        { "F0 7E 10 07 02 00 05 02 01 02 03 25 F7", "checksum changed", true },
        { "F0 7E 10 07 02 00 05 03 01 02 03 25 F7", "length byte says 4, checksum fitted to it", false },
        { "F0 7E 10 07 02 00 05 01 01 02 03 23 F7", "length byte says 2, checksum fitted to it", false },
        { "F0 7E 10 07 02 00 05 F7", "no data, no checksum", false },
        { "F0 F7", "bare frame", false },
    };

    for (const auto& c : broken)
    {
        const auto record = examined (c.bytes);
        EXPECT_FALSE (replyChecksumOk (record)) << c.what;
        EXPECT_EQ (replyPacketLength (record), c.wellFormed ? 3 : -1) << c.what;
        EXPECT_EQ (replyPacketData (record) != nullptr, c.wellFormed) << c.what;
    }

    const auto packet = examined (examplePacket);
    EXPECT_EQ (replyPacketNumber (packet), 5);
    EXPECT_EQ (replyPacketLength (packet), 3);
    ASSERT_NE (replyPacketData (packet), nullptr);
    EXPECT_EQ (hex (MidiBytes (replyPacketData (packet), replyPacketData (packet) + 3)), "01 02 03");
    EXPECT_EQ (replyPacketNumber (examined ("F0 7E 00 7F 00 F7")), -1);
}

TEST (ReplyReader, ReadsTheSizeTheKeyboardsHeaderAnnounces)
{
    // The expected sizes fit four 7-bit bytes, lowest first: 00 40 00 00 gives 64 × 128 = 8192,
    // and four 7F give 2^28 − 1.
    const struct { const char* bytes; int size; } cases[] = {
        { "F0 7E 00 07 01 10 4D 55 4C 20 00 40 00 00 F7", 8192 },
        { "F0 7E 00 07 01 10 47 4C 42 20 00 01 00 00 00 00 F7", 128 },
        { "F0 7E 00 07 01 10 47 4C 42 20 7F 7F 7F 7F F7", (1 << 28) - 1 },
        { "F0 7E 00 07 01 10 47 4C 42 20 00 01 F7", 0 },           // too short for a size
        { "F0 7E 00 07 02 10 4D 55 4C 20 00 40 00 00 F7", 0 },      // not a header
    };

    for (const auto& c : cases)
        EXPECT_EQ (replyHeaderSize (examined (c.bytes)), c.size) << c.bytes;
}

TEST (MessageRecords, OnlyAMessageStartingWithF0IsRemembered)
{
    MessageRecord record;
    // A note-on is refused and leaves the record empty; a SysEx without its F7 is kept but stays
    // incomplete, with no framework message.
    EXPECT_FALSE (fillFromBytes (record, fromHex ("90 3C 64")));
    EXPECT_TRUE (record.empty());
    EXPECT_FALSE (record.midi.has_value());

    EXPECT_TRUE (fillFromBytes (record, fromHex ("F0 7E 10 7B 00 F7")));
    EXPECT_TRUE (record.complete);
    ASSERT_TRUE (record.midi.has_value());
    EXPECT_TRUE (record.midi->isSysEx());
    EXPECT_EQ (replyCommand (record), SysExCommand::EndOfFile);

    MessageRecord unfinished;
    EXPECT_TRUE (fillFromBytes (unfinished, fromHex ("F0 7E 10")));
    EXPECT_FALSE (unfinished.complete);
    EXPECT_FALSE (unfinished.midi.has_value());
}
