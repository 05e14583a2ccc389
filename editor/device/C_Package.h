#pragma once

#include <cstdint>

#include "MidiBytes.h"

// One package of packed block data, as one DumpPacket carries it.
struct C_Package
{
    int number = -1;          // 1 to n once cut from a whole block
    int16_t length = 0;       // number of data bytes
    MidiBytes bytes;          // each below 0x80
};
