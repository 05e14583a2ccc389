/*
 * Sends bytes through the given writer, or copies them straight when there is none.
 */
#include "store/ImageWriter.h"

#include <cstring>

void writeBytes (ImageWriter* writer, uint8_t* at, const uint8_t* bytes, size_t count,
                 const juce::String& what, ImageWriter::Step step)
{
    // A null target writes nothing.
    if (at == nullptr)
        return;

    if (writer != nullptr)
        writer->write (at, bytes, count, what, step);
    else
        std::memmove (at, bytes, count);
}
