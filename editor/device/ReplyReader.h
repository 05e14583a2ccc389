#pragma once

#include "MessageRecord.h"
#include "SysExCommand.h"

// Readers of the keyboard's answers. None reads past the bytes received: a
// field that is not there reads as "none" (None, 0, -1 or nullptr).

// None for a record without its framework message or with too few bytes.
SysExCommand replyCommand (const MessageRecord& record);

// A DumpHeader's announced size (bytes 10 to 13, 7-bit groups, least significant first); 0 otherwise.
int replyHeaderSize (const MessageRecord& record);

// True when the second-last byte is the 7-bit sum of bytes 1 to the third-last,
// the message ends with F7 and, for a DumpPacket, its length byte matches its size.
bool replyChecksumOk (const MessageRecord& record);

int replyPacketNumber (const MessageRecord& record);            // -1 unless a well-formed DumpPacket
int replyPacketLength (const MessageRecord& record);            // data bytes, -1 unless well-formed
const uint8_t* replyPacketData (const MessageRecord& record);   // nullptr unless well-formed

// Whether an answer of this kind may follow the message sent last.
bool replyMatchesRequest (SysExCommand answer, SysExCommand lastSent) noexcept;

// An answer a transfer can use: a system-exclusive message that may follow the
// message sent last and that is not Wait.
bool replyIsValid (const MessageRecord& answer, SysExCommand lastSent);
