#pragma once

#include <cstdint>

#include "MidiBytes.h"

// One queued outgoing message.
struct SaveDMessageForSend
{
    MidiBytes bytes;
    uint32_t stamp = 0;     // the framework's millisecond counter when queued
};
