#pragma once

#include <string>

#include "MidiBytes.h"
#include "SysExCommand.h"

namespace SysEx
{
    constexpr uint8_t start = 0xF0;
    constexpr uint8_t end = 0xF7;
    constexpr uint8_t nonRealTime = 0x7E;
    constexpr uint8_t fileDump = 0x07;
    constexpr int deviceId = 0x10;
    constexpr int nameLength = 16;          // header name field
    constexpr int sizeOfMultiDump = 8192;
    constexpr int sizeOfOtherDump = 128;

    // Type names of the requests; a header carries "MUL" or "GLB" only by its size.
    inline constexpr const char* multiType = "MUL";
    inline constexpr const char* globalType = "GLB";
    inline constexpr const char* editType = "EDIT";
    inline constexpr const char* playType = "PLAY";
    inline constexpr const char* handType = "HAND";
}

// Everything but the command that shapes one message. Every field that lands
// in the message is kept to 7 bits, so no data byte can end the message early.
struct SysExFields
{
    uint8_t packetNumber = 0;
    int deviceId = SysEx::deviceId;
    std::string typeName;
    int number = 0;               // request number, sent as three ASCII digits
    bool idAsSource = false;      // device id after 07 0n instead of in byte 2
    std::string dumpName;         // header name, at most 16 bytes
    int kindByte = -1;            // when 0 or more: 00 00 kindByte instead of the digits
    uint8_t current = 0;          // "MUL" requests only
};

// Replaces message with the framed message whose payload is the message's
// previous content (the package data of a DumpPacket; empty for the others).
void buildSysEx (MidiBytes& message, SysExCommand command, const SysExFields& fields);
