#pragma once

#include <optional>

#include "MidiBytes.h"

// The kind byte of a Play Mode message, the same in both directions.
enum class PlayEventKind
{
    key = 0,            // key index (MIDI note - 21), velocity (0 = released)
    controller = 1,     // control id, value 0 to 127
    multiChange = 2     // multi index
};

struct PlayModeEvent
{
    int kind = 0;
    int param = 0;
    int value = 0;
};

namespace PlayMode
{
    constexpr size_t messageSize = 11;
    constexpr size_t shortestIncoming = 10;
    constexpr int keyPressVelocity = 100;
}

// F0 07 07 43 00 10 portKind kind param value F7, every field kept to 0..127.
MidiBytes playModeMessage (int portKind, int kind, int param, int value);

// A Play Mode message is recognised by its frame alone: F0 first, F7 last, at
// least 10 bytes. Bytes 7, 8 and 9 are read; a byte above 127 reads as 127.
std::optional<PlayModeEvent> parsePlayModeMessage (const MidiBytes& bytes);
