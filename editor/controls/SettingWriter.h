#pragma once

#include "store/ImageWriter.h"

#include <cstddef>
#include <cstdint>

// How a control writes its setting: through the image's writer, under the
// setting's name for the user ("Transposition"); with no writer, straight
// into memory. Message thread only.
struct SettingWriter
{
    ImageWriter* writer = nullptr;
    juce::String what;

    void write (uint8_t* at, const uint8_t* bytes, size_t count,
                ImageWriter::Step step = ImageWriter::Step::ends) const
    {
        writeBytes (writer, at, bytes, count, what, step);
    }

    void write (uint8_t* at, uint8_t value, ImageWriter::Step step = ImageWriter::Step::ends) const
    {
        writeByte (writer, at, value, what, step);
    }
};
