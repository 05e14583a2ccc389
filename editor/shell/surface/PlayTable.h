#pragma once

#include "store/SettingsImage.h"

#include <array>
#include <cstdint>
#include <optional>

// The values the surface's knobs, faders and volume fader show, one row per
// zone of the current multi.
class PlayTable
{
public:
    static constexpr int rows = MultiBlock::zoneCount;
    static constexpr int columns = 19;
    static constexpr int knobCount = 9;
    static constexpr int faderCount = 9;
    static constexpr int firstKnobColumn = 0;
    static constexpr int firstFaderColumn = 9;
    static constexpr int volumeColumn = 18;

    // The initial-value bytes of the zone's controller entries.
    static constexpr size_t firstKnobByte = 179;
    static constexpr size_t firstFaderByte = 275;
    static constexpr size_t volumeByte = 371;
    static constexpr size_t entryStride = 8;

    using Row = std::array<int32_t, columns>;

    // The surface's positions from one row, 0 to 100 for a value of 0 to 127.
    struct SurfaceValues
    {
        std::array<double, knobCount> knobs {};
        std::array<double, faderCount> faders {};
        double volume = 0.0;
    };

    // Every entry 0.
    PlayTable() = default;

    // A fill below 0 loads every row from the zones of the multi; otherwise
    // every entry becomes the fill.
    void reload (int fill, const MultiBlock& multi) noexcept;

    void fill (int value) noexcept;
    void loadFrom (const MultiBlock& multi) noexcept;

    // Stores a control's value in all four rows: knobs (controlId 11 to 19),
    // faders (2 to 10) and the volume fader (1). False for any other control.
    bool store (int controlId, int value) noexcept;

    // The column of a control, none for a control without one.
    static std::optional<int> columnOf (int controlId) noexcept;

    // Row of a zone 0 to 3; a zone outside reads as the nearest one.
    const Row& row (int zone) const noexcept;

    SurfaceValues surfaceValues (int zone) const noexcept;

    static double toSurface (int32_t value) noexcept    { return value * 100.0 / 127.0; }

private:
    std::array<Row, rows> table {};
};
