#pragma once

#include "store/ImageWriter.h"

#include <cstddef>
#include <cstdint>

// How a control writes its setting: through the image's writer, under the
// setting's name for the user ("Transposition"), so that every edit can be
// undone. The writer is required: a control that was given none writes
// nothing. Message thread only.
struct SettingWriter
{
    ImageWriter* writer = nullptr;
    juce::String what;

    void write (uint8_t* at, const uint8_t* bytes, size_t count,
                ImageWriter::Step step = ImageWriter::Step::ends) const
    {
        jassert (writer != nullptr);

        if (writer != nullptr && at != nullptr)
            writer->write (at, bytes, count, what, step);
    }

    void write (uint8_t* at, uint8_t value, ImageWriter::Step step = ImageWriter::Step::ends) const
    {
        write (at, &value, 1, step);
    }
};
