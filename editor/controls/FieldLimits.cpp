/*
 * Clamps a typed value to the linked limits and to the field's own limits, in the order the header
 * gives.
 */
#include "controls/FieldLimits.h"

uint8_t FieldLimits::apply (int value) const noexcept
{
    // A limit that points at bound, the field's own byte, is skipped.
    if (lower != nullptr && lower != bound && value < *lower)
        value = *lower;

    if (value < minValue)
        value = minValue;

    if (upper != nullptr && upper != bound && value > *upper)
        value = *upper;

    if (value > maxValue)
        value = maxValue;

    return static_cast<uint8_t> (value & 0xff);
}
