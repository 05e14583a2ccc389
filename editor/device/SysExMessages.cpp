/*
 * Builds each message the link sends. Each function fills a fresh SysExFields and hands it to
 * build, which passes buildSysEx an empty payload, or a package's bytes for a packet, and returns
 * the framed result.
 */
#include "SysExMessages.h"

#include <algorithm>

namespace
{
    constexpr size_t multiNameAt = 16;

    // The payload is taken by value, so the caller's bytes are copied and then replaced in place
    // by the framed message.
    MidiBytes build (SysExCommand command, SysExFields fields, MidiBytes payload = {})
    {
        buildSysEx (payload, command, fields);
        return payload;
    }
}

namespace SysExMessages
{
    MidiBytes handshake (SysExCommand command, bool idAsSource)
    {
        SysExFields fields;
        fields.idAsSource = idAsSource;
        return build (command, fields);
    }

    MidiBytes multiRequest (int number, bool current, bool idAsSource)
    {
        SysExFields fields;
        fields.typeName = SysEx::multiType;
        fields.number = number;
        // Sent as 0 or 1 right after the "MUL" type name.
        fields.current = current ? 1 : 0;
        fields.idAsSource = idAsSource;
        return build (SysExCommand::DumpRequest, fields);
    }

    MidiBytes globalRequest (int number, bool idAsSource)
    {
        SysExFields fields;
        fields.typeName = SysEx::globalType;
        fields.number = number;
        fields.idAsSource = idAsSource;
        return build (SysExCommand::DumpRequest, fields);
    }

    MidiBytes multiHeader (const uint8_t* multiBlock)
    {
        // The name field is 16 bytes at offset 16. It is cut at the first zero byte, or taken in
        // full if there is none.
        const auto* name = multiBlock + multiNameAt;
        const auto* nameEnd = std::find (name, name + SysEx::nameLength, uint8_t { 0 });

        SysExFields fields;
        fields.typeName = SysEx::multiType;
        fields.dumpName.assign (name, nameEnd);
        return build (SysExCommand::DumpHeader, fields);
    }

    MidiBytes globalHeader()
    {
        SysExFields fields;
        fields.typeName = SysEx::globalType;
        return build (SysExCommand::DumpHeader, fields);
    }

    MidiBytes packet (const C_Package& package, int index)
    {
        SysExFields fields;
        // The index is cut to a byte here and then masked to seven bits, so packet numbers wrap
        // after 127.
        fields.packetNumber = static_cast<uint8_t> (index);
        return build (SysExCommand::DumpPacket, fields, package.bytes);
    }

    MidiBytes keepAlive (int portKind)
    {
        SysExFields fields;
        fields.typeName = SysEx::handType;
        // The keep-alive carries the id after 07 03 and ends in 00 00 portKind instead of three
        // digits.
        fields.idAsSource = true;
        fields.kindByte = portKind;
        return build (SysExCommand::DumpRequest, fields);
    }

    MidiBytes modeCommand (bool edit, int portKind)
    {
        SysExFields fields;
        fields.typeName = edit ? SysEx::editType : SysEx::playType;
        // A negative portKind falls back to the digits of number, which is 0 here, so the request
        // ends in "000".
        fields.kindByte = portKind;
        return build (SysExCommand::DumpRequest, fields);
    }
}
