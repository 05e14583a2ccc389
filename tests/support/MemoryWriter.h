#pragma once

#include "store/ImageWriter.h"

#include <cstring>

// A writer that writes straight into memory and keeps no history, for
// controls and pages tested without the editor's edit history.
struct MemoryWriter : ImageWriter
{
    void write (uint8_t* at, const uint8_t* bytes, size_t count, const juce::String&, Step) override
    {
        std::memmove (at, bytes, count);
    }
};

namespace MemoryWriting
{
    // A page hands its writer to its controls; a control takes it with the setting's name.
    template <typename Page>
    auto give (Page& page, ImageWriter& writer, int) -> decltype (page.setImageWriter (&writer))
    {
        return page.setImageWriter (&writer);
    }

    template <typename Control>
    void give (Control& control, ImageWriter& writer, long)
    {
        control.setWriter (&writer, {});
    }
}

// A control or a page that writes through a memory writer of its own.
template <typename Bound>
struct WritesToMemory : Bound
{
    WritesToMemory()                { MemoryWriting::give<Bound> (*this, memory, 0); }

    MemoryWriter memory;
};
