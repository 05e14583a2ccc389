#pragma once

// The controlId numbers of the Play Mode surface's controls, shared by the
// surface, the Play Mode messages and the play table.
namespace PlaySurface
{
    constexpr int volumeId = 1;
    constexpr int firstFaderId = 2;         // faders 1 to 9: 2 to 10
    constexpr int firstKnobId = 11;         // knobs 1 to 9: 11 to 19
    constexpr int firstSwitchId = 22;       // switches 1 to 9: 22 to 30
    constexpr int pitchXId = 31;
    constexpr int pitchYId = 32;
    constexpr int firstButtonId = 33;       // "P1" to "P4", "-", "+": 33 to 38
    constexpr int keyId = 39;
}
