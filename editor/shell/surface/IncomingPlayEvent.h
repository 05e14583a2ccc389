#pragma once

#include "device/MidiBytes.h"
#include "shell/surface/ControlIds.h"
#include "shell/surface/PadPositions.h"

// What one incoming Play Mode message asks the surface to show.
struct IncomingPlayEvent
{
    enum class Kind
    {
        none,           // not a Play Mode message, or nothing the surface follows
        keyDown,        // key: 0 to 87
        keyUp,          // key: 0 to 87
        volume,         // volumeDisplay: 0 to 100
        pitchX,         // joystick and knob: after a new X value
        pitchY,         // joystick and knob: after a new Y value
        multiChange     // multi: 0 to 127
    };

    struct Joystick
    {
        int x = 64;
        int y = 64;
    };

    Kind kind = Kind::none;
    int key = -1;
    int volumeDisplay = 0;
    Joystick joystick;          // the keyboard's joystick values to keep for the next message
    PadPosition knob;           // the pitch knob's top-left for them
    int multi = -1;
};

namespace PlaySurface
{
    constexpr int keyCount = 88;
    constexpr int multiCount = 128;
}

// Reads one system-exclusive message received in Play Mode. A message counts
// by its frame alone (F0 first, F7 last, at least 10 bytes); bytes 7, 8 and 9
// are the kind, the param and the value, read unsigned, a value above 127
// counting as 127. Every index it yields is checked against its range, so an
// event other than none can be applied as it is. lastJoystick holds the
// joystick values of the messages before (64, 64 at start); a pitch message
// changes one of them.
IncomingPlayEvent readPlayModeData (const MidiBytes& bytes, IncomingPlayEvent::Joystick lastJoystick);
