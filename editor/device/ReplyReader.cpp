/*
 * Parses the keyboard's system-exclusive answers by fixed byte positions, checking each record's
 * size before it reads a field. replyCommand classifies a record. The packet readers all go
 * through wellFormedPacket, so a packet whose length byte disagrees with its size yields -1 or
 * nullptr from each of them. replyIsValid combines the classification with replyMatchesRequest to
 * decide whether an answer fits the message sent last.
 */
#include "ReplyReader.h"

#include <numeric>

#include "SysExCodec.h"

namespace
{
    constexpr size_t packetOverhead = 10;     // F0 7E A 07 02 B number length ... checksum F7
    // Eight bytes precede the data; with the checksum and F7 they make the overhead of 10.
    constexpr size_t packetDataAt = 8;

    size_t sizeOf (const MessageRecord& record) noexcept    { return record.bytes.size(); }

    bool endsFramed (const MessageRecord& record) noexcept
    {
        return sizeOf (record) >= 3 && record.bytes.front() == SysEx::start && record.bytes.back() == SysEx::end;
    }

    bool checksumMatches (const MessageRecord& record) noexcept
    {
        if (! endsFramed (record))
            return false;

        const auto& b = record.bytes;
        // Sums bytes 1 through size-3: for F0 01 02 03 06 F7 the sum is 6, which matches the
        // second-last byte.
        const auto sum = std::accumulate (b.begin() + 1, b.end() - 2, 0);
        return b[b.size() - 2] == (sum & 0x7F);
    }

    // A DumpPacket whose length byte agrees with its size.
    bool wellFormedPacket (const MessageRecord& record)
    {
        if (replyCommand (record) != SysExCommand::DumpPacket || sizeOf (record) <= packetOverhead)
            return false;

        // The length byte holds the data count minus one: 7F means 128 data bytes, so a 138-byte
        // message.
        const auto dataLength = static_cast<size_t> (record.bytes[7]) + 1;
        return sizeOf (record) == packetOverhead + dataLength;
    }
}

SysExCommand replyCommand (const MessageRecord& record)
{
    if (! record.midi.has_value() || sizeOf (record) < 4)
        return SysExCommand::None;

    const auto byte3 = record.bytes[3];

    if (byte3 == SysEx::fileDump)
    {
        if (sizeOf (record) < 5)
            return SysExCommand::None;

        const auto byte4 = record.bytes[4];
        // A sub-command of 1 to 3 goes into the high byte of the command value; any other gives
        // None.
        return byte4 >= 1 && byte4 <= 3 ? static_cast<SysExCommand> (byte3 | (byte4 << 8))
                                        : SysExCommand::None;
    }

    return byte3 >= 0x7B && byte3 <= 0x7F ? static_cast<SysExCommand> (byte3) : SysExCommand::None;
}

int replyHeaderSize (const MessageRecord& record)
{
    if (replyCommand (record) != SysExCommand::DumpHeader || sizeOf (record) < 15)
        return 0;

    const auto& b = record.bytes;
    // Each byte adds seven bits: b11 = 40 hex with the others 0 gives 64 << 7 = 8192.
    return b[10] + (b[11] << 7) + (b[12] << 14) + (b[13] << 21);
}

bool replyChecksumOk (const MessageRecord& record)
{
    if (replyCommand (record) == SysExCommand::DumpPacket && ! wellFormedPacket (record))
        return false;

    return checksumMatches (record);
}

int replyPacketNumber (const MessageRecord& record)
{
    return wellFormedPacket (record) ? record.bytes[6] : -1;
}

int replyPacketLength (const MessageRecord& record)
{
    return wellFormedPacket (record) ? record.bytes[7] + 1 : -1;
}

const uint8_t* replyPacketData (const MessageRecord& record)
{
    return wellFormedPacket (record) ? record.bytes.data() + packetDataAt : nullptr;
}

bool replyMatchesRequest (SysExCommand answer, SysExCommand lastSent) noexcept
{
    using C = SysExCommand;
    const bool afterDumpMessage = lastSent == C::DumpPacket || lastSent == C::DumpHeader || lastSent == C::DumpRequest;

    switch (answer)
    {
        case C::EndOfFile:   return lastSent == C::Ack;
        case C::Wait:
        case C::Cancel:
        case C::Nak:
        case C::Ack:         return afterDumpMessage;
        case C::DumpHeader:  return lastSent == C::DumpRequest;
        case C::DumpPacket:  return lastSent == C::Ack || lastSent == C::Nak;
        // A request or an unrecognised message never answers anything.
        case C::DumpRequest:
        case C::None:        break;
    }

    return false;
}

bool replyIsValid (const MessageRecord& answer, SysExCommand lastSent)
{
    if (! answer.midi.has_value() || ! answer.midi->isSysEx())
        return false;

    const auto command = replyCommand (answer);
    // Wait may follow a dump message, yet it is still refused here.
    return replyMatchesRequest (command, lastSent) && command != SysExCommand::Wait;
}
