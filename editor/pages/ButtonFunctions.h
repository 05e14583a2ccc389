#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The ten functions of a programmable button, in the order of their byte
// values, with what the button's parameter byte means for each.
namespace ButtonFunctions
{
    enum class Parameter
    {
        none,
        multi,           // multi index 0 to 127
        virtualSwitch,   // virtual switch 0 to 8
        zoneMask         // bit z set: zone z + 1
    };

    struct Function
    {
        const char* name;
        Parameter parameter;
    };

    constexpr int count = 10;

    inline constexpr std::array<Function, count> functions {{
        { "Multi X",                Parameter::multi },
        { "Multi +",                Parameter::none },
        { "Multi -",                Parameter::none },
        { "Transposition +",        Parameter::none },
        { "Transposition -",        Parameter::none },
        { "MMC Play",               Parameter::none },
        { "MMC Stop",               Parameter::none },
        { "Programmable Button",    Parameter::virtualSwitch },
        { "Mute / Activate a Zone", Parameter::zoneMask },
        { "MIDI Panic",             Parameter::none },
    }};

    // What the parameter means under a stored function byte; none for a
    // byte that names no function.
    constexpr Parameter parameterOf (int functionByte) noexcept
    {
        return functionByte >= 0 && functionByte < count ? functions[(size_t) functionByte].parameter
                                                         : Parameter::none;
    }
}
