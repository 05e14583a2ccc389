#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

// The one way the bound controls change bytes of the settings image. what
// names the setting for the user ("Transposition"). A write whose step goes
// on leaves its step open: the next write to the same bytes joins it, so that
// an edit made in several writes (a field typed, left, then unfocused) is one
// step. Message thread only.
class ImageWriter
{
public:
    enum class Step { ends, goesOn };

    virtual ~ImageWriter() = default;

    virtual void write (uint8_t* at, const uint8_t* bytes, size_t count, const juce::String& what, Step step) = 0;
};

// Through writer when there is one, else straight into memory.
void writeBytes (ImageWriter* writer, uint8_t* at, const uint8_t* bytes, size_t count,
                 const juce::String& what, ImageWriter::Step step = ImageWriter::Step::ends);

inline void writeByte (ImageWriter* writer, uint8_t* at, uint8_t value,
                       const juce::String& what, ImageWriter::Step step = ImageWriter::Step::ends)
{
    writeBytes (writer, at, &value, 1, what, step);
}
