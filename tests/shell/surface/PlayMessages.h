#pragma once

#include "device/MidiBytes.h"

#include <vector>

// The keyboard's Play Mode messages as the surface's tests send them.
namespace PlayMessages
{
    inline MidiBytes message (int kind, int param, int value)
    {
        return { 0xF0, 0x07, 0x07, 0x43, 0x00, 0x10, 0x06, (uint8_t) kind, (uint8_t) param, (uint8_t) value, 0xF7 };
    }

    // Messages the surface reads and refuses: out of their ranges, or not framed as one.
    inline std::vector<MidiBytes> refused()
    {
        return {
            message (0, 88, 100),                                       // no such key
            message (0, 0x80, 100),
            message (0, 0xFF, 1),
            message (2, 128, 0),                                        // no such multi
            message (2, 0xFF, 0),
            message (0x80, 1, 127),                                     // no such kind
            message (1, 0x81, 127),                                     // no such control
            message (1, 20, 127),
            { 0xF0, 0x07, 0x07, 0x43, 0x00, 0x10, 0x06, 0x01, 0xF7 },   // too short
            { 0xF0, 0x07, 0x07, 0x43, 0x00, 0x10, 0x06, 0x01, 0x01, 0x7F, 0x00 },  // no end
            { 0xF0 },
            {},
        };
    }
}
