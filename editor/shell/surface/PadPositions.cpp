/*
 * Looks up the pad position for a grid cell, giving none when x or y lies outside 0 to side - 1.
 */
#include "shell/surface/PadPositions.h"

std::optional<PadPosition> padPosition (int x, int y) noexcept
{
    if (x < 0 || x >= PadPositions::side || y < 0 || y >= PadPositions::side)
        return std::nullopt;

    // The table is laid out x-major: cell (x, y) sits at x * side + y.
    return padPositionTable[x * PadPositions::side + y];
}
