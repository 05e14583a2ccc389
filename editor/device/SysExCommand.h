#pragma once

#include <cstdint>

// The command of a system-exclusive message: byte 3 alone for the handshakes,
// byte 3 in the low and byte 4 in the high half for the file-dump messages.
enum class SysExCommand : uint16_t
{
    Ack         = 0x7F,
    Nak         = 0x7E,
    Cancel      = 0x7D,
    Wait        = 0x7C,
    EndOfFile   = 0x7B,
    DumpHeader  = 0x0107,
    DumpPacket  = 0x0207,
    DumpRequest = 0x0307,
    None        = 0xFFFF    // not a recognised reply
};

constexpr bool isHandshake (SysExCommand command) noexcept
{
    return command >= SysExCommand::EndOfFile && command <= SysExCommand::Ack;
}
