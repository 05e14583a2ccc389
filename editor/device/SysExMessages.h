#pragma once

#include "C_Package.h"
#include "SysExCodec.h"

// The messages the link sends, each built by buildSysEx into an empty message.
// Sends put the device id in byte 2 (idAsSource false); receptions and the
// keep-alive put it after 07 0n (idAsSource true).
namespace SysExMessages
{
    MidiBytes handshake (SysExCommand command, bool idAsSource);

    MidiBytes multiRequest (int number, bool current, bool idAsSource);
    MidiBytes globalRequest (int number, bool idAsSource);

    // The name is bytes 16 to 31 of the multi up to the first zero byte.
    MidiBytes multiHeader (const uint8_t* multiBlock);
    MidiBytes globalHeader();

    // Package index (0-based) as the packet number.
    MidiBytes packet (const C_Package& package, int index);

    MidiBytes keepAlive (int portKind);
    MidiBytes modeCommand (bool edit, int portKind);
}
