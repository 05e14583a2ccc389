#pragma once

#include <cstdint>
#include <vector>

// One MIDI message as raw bytes, as it goes to or comes from a port.
using MidiBytes = std::vector<uint8_t>;
