#pragma once

#include "store/ImageWriter.h"

#include <cstring>
#include <vector>

// A writer that writes straight into memory and keeps every write it was given.
struct RecordingWriter : ImageWriter
{
    struct Write
    {
        uint8_t* at;
        std::vector<uint8_t> bytes;
        juce::String what;
        Step step;
    };

    void write (uint8_t* at, const uint8_t* bytes, size_t count, const juce::String& what, Step step) override
    {
        writes.push_back ({ at, { bytes, bytes + count }, what, step });
        std::memmove (at, bytes, count);
    }

    std::vector<Write> writes;
};
