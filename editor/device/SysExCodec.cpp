/*
 * Frames every outgoing system-exclusive message. buildSysEx starts with F0 7E and the addressee
 * byte, then appends the fields for the command, then the caller's payload. A packet also gets a
 * checksum, and every message ends with F7. Each helper masks what it appends to seven bits, so no
 * data byte can look like a status byte.
 */
#include "SysExCodec.h"

#include <algorithm>
#include <numeric>

namespace
{
    constexpr uint8_t sevenBits (int value) noexcept    { return static_cast<uint8_t> (value & 0x7F); }

    void appendTypeName (MidiBytes& out, const std::string& typeName)
    {
        for (auto c : typeName)
            out.push_back (sevenBits (c));

        // Pads a short type name to four characters with spaces; a longer name is sent whole.
        for (auto n = typeName.size(); n < 4; ++n)
            out.push_back (' ');
    }

    void appendRequestNumber (MidiBytes& out, const SysExFields& fields)
    {
        // A kind byte of 0 or more replaces the three digits with 00 00 kindByte.
        if (fields.kindByte >= 0)
        {
            out.insert (out.end(), { 0, 0, sevenBits (fields.kindByte) });
            return;
        }

        // For example, 42 becomes '0' '4' '2'; numbers outside 0 to 999 are clamped first.
        const auto number = std::clamp (fields.number, 0, 999);
        out.push_back (static_cast<uint8_t> ('0' + number / 100));
        out.push_back (static_cast<uint8_t> ('0' + (number / 10) % 10));
        out.push_back (static_cast<uint8_t> ('0' + number % 10));
    }

    void appendDumpSize (MidiBytes& out, const std::string& typeName)
    {
        const auto size = typeName == SysEx::multiType ? SysEx::sizeOfMultiDump : SysEx::sizeOfOtherDump;

        // Four 7-bit groups, least significant first: 8192 is sent as 00 40 00 00 and 128 as 00 01
        // 00 00.
        for (int shift = 0; shift < 28; shift += 7)
            out.push_back (sevenBits (size >> shift));
    }

    void appendDumpName (MidiBytes& out, const std::string& name)
    {
        const auto length = std::min<size_t> (name.size(), SysEx::nameLength);

        for (size_t i = 0; i < length; ++i)
            out.push_back (sevenBits (name[i]));

        // Zero-fills the rest, so the name field is always 16 bytes.
        out.insert (out.end(), SysEx::nameLength - length, 0);
    }
}

void buildSysEx (MidiBytes& message, SysExCommand command, const SysExFields& fields)
{
    const auto id = sevenBits (fields.deviceId);
    // The id appears in exactly one of the two places, and the other place gets 0.
    const uint8_t addressee = fields.idAsSource ? 0 : id;
    const uint8_t source = fields.idAsSource ? id : 0;

    MidiBytes out { SysEx::start, SysEx::nonRealTime, addressee };
    out.reserve (message.size() + 32);

    if (isHandshake (command))
    {
        // The handshake values 0x7B to 0x7F fit in the low byte, so one command byte is enough,
        // followed by the packet number.
        out.push_back (static_cast<uint8_t> (command));
        out.push_back (sevenBits (fields.packetNumber));
    }
    else if (command == SysExCommand::DumpRequest)
    {
        out.insert (out.end(), { SysEx::fileDump, 0x03, source });
        appendTypeName (out, fields.typeName);

        if (fields.typeName == SysEx::multiType)
            out.push_back (sevenBits (fields.current));

        appendRequestNumber (out, fields);
    }
    else if (command == SysExCommand::DumpHeader)
    {
        // The type name itself is not sent: only the spaces that would pad it to four.
        out.insert (out.end(), { SysEx::fileDump, 0x01, source });
        // "MUL" and "GLB" send one space and "EDIT" sends none.
        out.insert (out.end(), 4 - std::min<size_t> (fields.typeName.size(), 4), ' ');
        appendDumpSize (out, fields.typeName);
        appendDumpName (out, fields.dumpName);
    }
    else if (command == SysExCommand::DumpPacket)
    {
        // The length byte is the payload size minus one, so 96 bytes give 95. An empty payload
        // gives -1, which masks to 0x7F.
        out.insert (out.end(), { SysEx::fileDump, 0x02, source, sevenBits (fields.packetNumber),
                                 sevenBits (static_cast<int> (message.size()) - 1) });
    }

    out.insert (out.end(), message.begin(), message.end());

    if (command == SysExCommand::DumpPacket)
        out.push_back (sevenBits (std::accumulate (out.begin() + 1, out.end(), 0)));

    out.push_back (SysEx::end);
    message = std::move (out);
}
