/*
 * Holds one row per zone of knob, fader and volume values, filled either with a single value or
 * from each zone's controller bytes in a multi. reload picks between the two, store writes one
 * control's value into every row, and row and surfaceValues read a zone's row back, the latter
 * scaled for the surface. columnOf maps a controlId to its column and is what store relies on.
 */
#include "shell/surface/PlayTable.h"

#include "shell/surface/ControlIds.h"

#include <algorithm>

namespace
{
    using PlaySurface::firstFaderId;
    using PlaySurface::firstKnobId;
    using PlaySurface::volumeId;
}

void PlayTable::reload (int fillValue, const MultiBlock& multi) noexcept
{
    // Any negative fill means load from the multi; 0 and above fills every entry.
    if (fillValue < 0)
        loadFrom (multi);
    else
        fill (fillValue);
}

void PlayTable::fill (int value) noexcept
{
    for (auto& r : table)
        r.fill (value);
}

void PlayTable::loadFrom (const MultiBlock& multi) noexcept
{
    for (int z = 0; z < rows; ++z)
    {
        const auto& zone = multi.zones[z].bytes;
        auto& r = table[(size_t) z];

        // Entries lie entryStride bytes apart: knob k = 2 reads byte firstKnobByte + 16 into
        // column 2.
        for (size_t k = 0; k < (size_t) knobCount; ++k)
            r[firstKnobColumn + k] = zone[firstKnobByte + entryStride * k];

        for (size_t k = 0; k < (size_t) faderCount; ++k)
            r[firstFaderColumn + k] = zone[firstFaderByte + entryStride * k];

        r[volumeColumn] = zone[volumeByte];
    }
}

std::optional<int> PlayTable::columnOf (int controlId) noexcept
{
    // Checked in this order, so an id matching an earlier test never reaches a later one.
    if (controlId == volumeId)
        return volumeColumn;

    // For example, firstFaderId + 3 maps to column 9 + 3 = 12.
    if (controlId >= firstFaderId && controlId < firstFaderId + faderCount)
        return firstFaderColumn + controlId - firstFaderId;

    if (controlId >= firstKnobId && controlId < firstKnobId + knobCount)
        return firstKnobColumn + controlId - firstKnobId;

    return std::nullopt;
}

bool PlayTable::store (int controlId, int value) noexcept
{
    const auto column = columnOf (controlId);

    if (! column.has_value())
        return false;

    // Every zone's row gets the value, so afterwards all zones show the same position for that
    // control.
    for (auto& r : table)
        r[(size_t) *column] = value;

    return true;
}

const PlayTable::Row& PlayTable::row (int zone) const noexcept
{
    // A zone of 7 reads the last row and -2 reads row 0, so any int is a valid index.
    return table[(size_t) std::clamp (zone, 0, rows - 1)];
}

PlayTable::SurfaceValues PlayTable::surfaceValues (int zone) const noexcept
{
    const auto& r = row (zone);
    SurfaceValues values;

    for (size_t k = 0; k < (size_t) knobCount; ++k)
        values.knobs[k] = toSurface (r[firstKnobColumn + k]);

    for (size_t k = 0; k < (size_t) faderCount; ++k)
        values.faders[k] = toSurface (r[firstFaderColumn + k]);

    // Scaled to 0 to 100: 127 gives 100.0 and 64 gives about 50.4.
    values.volume = toSurface (r[volumeColumn]);
    return values;
}
