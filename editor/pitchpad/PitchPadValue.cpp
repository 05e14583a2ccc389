/*
 * Turns the knob's position into its distances from the pad's left and bottom edges, each into a
 * raw value 0 to 127, and each raw value into a reported value through pitchCurve.
 */
#include "pitchpad/PitchPadValue.h"

#include "pitchpad/PitchCurve.h"

#include <cstddef>

int pitchPadRaw (double distance) noexcept
{
    // The negated test also catches NaN, which becomes 0.
    if (! (distance >= 0.0))
        return 0;

    // For example a distance of 39.75 gives 39.75 / 79.5 × 127 = 63.5, truncated to 63.
    const double raw = distance / PitchPad::span * 127.0;

    return raw >= (double) PitchPad::highestRaw ? PitchPad::highestRaw : (int) raw;
}

PitchPadValues pitchPadValues (int knobLeft, int knobTop) noexcept
{
    // Measures from the knob's centre, half its 18 pixels in from its top-left corner.
    const double fromLeft = (double) knobLeft + PitchPad::knobHalf - PitchPad::padLeft;
    const double fromBottom = PitchPad::padBottom - (double) knobTop - PitchPad::knobHalf;

    return { pitchCurve[(std::size_t) pitchPadRaw (fromLeft)], pitchCurve[(std::size_t) pitchPadRaw (fromBottom)] };
}
