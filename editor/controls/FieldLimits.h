#pragma once

#include <cstdint>

// The limits a numeric field applies before it stores a value: first the
// lower limit byte (unless it is the field's own byte), then the field's own
// minimum, then the upper limit byte (unless it is the field's own byte), then
// the field's own maximum. When the limits contradict each other the last one
// that applies wins, so the result never exceeds the maximum.
struct FieldLimits
{
    const uint8_t* bound = nullptr;
    const uint8_t* lower = nullptr;
    const uint8_t* upper = nullptr;
    uint8_t minValue = 0;
    uint8_t maxValue = 127;

    uint8_t apply (int value) const noexcept;
};
