#pragma once

// The values the pitch pad reports for a position of its knob. Plain code,
// shared with the generator of the pad position table.

struct PitchPadValues
{
    int x = 0;
    int y = 0;

    bool operator== (const PitchPadValues& other) const noexcept   { return x == other.x && y == other.y; }
    bool operator!= (const PitchPadValues& other) const noexcept   { return ! operator== (other); }
};

namespace PitchPad
{
    constexpr double padLeft = 26.0;       // left edge of the value range
    constexpr double padBottom = 622.0;    // bottom edge of the value range
    constexpr double span = 79.5;          // twice the knob's radius of 40, less half a pixel
    constexpr int knobHalf = 9;            // the knob is 18 x 18
    constexpr int highestRaw = 127;
}

// The raw value 0 to 127 for a distance from a reference edge: truncated
// toward zero, 0 below the edge, at most 127.
int pitchPadRaw (double distance) noexcept;

// The pad's values (through pitchCurve) for the knob's top-left position in
// the main component.
PitchPadValues pitchPadValues (int knobLeft, int knobTop) noexcept;
