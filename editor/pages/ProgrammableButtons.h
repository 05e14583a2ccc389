#pragma once

#include "store/SettingsImage.h"

#include <array>
#include <cstddef>

// The six programmable buttons of a multi: their captions, their places on
// the Buttons page and their (function, parameter) bytes in the multi block.
namespace ProgrammableButtons
{
    struct Button
    {
        const char* text;
        int x, y;
        size_t functionOffset;
        size_t parameterOffset;
    };

    constexpr int count = 6;
    constexpr int width = 44;
    constexpr int height = 24;

    inline constexpr std::array<Button, count> buttons {{
        { "P1", 100,  26, 64, 65 },
        { "P2", 180,  26, 66, 67 },
        { "P3", 100,  76, 68, 69 },
        { "P4", 180,  76, 70, 71 },
        { "-",  100, 126, 72, 73 },
        { "+",  180, 126, 74, 75 },
    }};

    constexpr bool bytesArePairsInTheHeader()
    {
        for (size_t b = 0; b < buttons.size(); ++b)
            if (buttons[b].functionOffset != MultiBlock::buttons + 2 * b
                || buttons[b].parameterOffset != buttons[b].functionOffset + 1
                || buttons[b].parameterOffset >= MultiBlock::firstZone)
                return false;

        return true;
    }

    static_assert (bytesArePairsInTheHeader());
}
