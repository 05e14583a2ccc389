/*
 * Builds and reads the fixed-frame Play Mode messages.
 */
#include "PlayModeMessage.h"

#include <algorithm>

#include "SysExCodec.h"

namespace
{
    // Fields out of range are clamped, not rejected: 200 becomes 127 and -3 becomes 0, so every
    // data byte stays below 0x80.
    uint8_t dataByte (int value) noexcept    { return static_cast<uint8_t> (std::clamp (value, 0, 127)); }
    int readByte (uint8_t value) noexcept    { return std::min<int> (value, 127); }
}

MidiBytes playModeMessage (int portKind, int kind, int param, int value)
{
    return { SysEx::start, 0x07, 0x07, 0x43, 0x00, 0x10,
             dataByte (portKind), dataByte (kind), dataByte (param), dataByte (value),
             SysEx::end };
}

std::optional<PlayModeEvent> parsePlayModeMessage (const MidiBytes& bytes)
{
    if (bytes.size() < PlayMode::shortestIncoming || bytes.front() != SysEx::start || bytes.back() != SysEx::end)
        return std::nullopt;

    // Indices 7 to 9 always exist, since the frame check above requires at least 10 bytes.
    return PlayModeEvent { readByte (bytes[7]), readByte (bytes[8]), readByte (bytes[9]) };
}
