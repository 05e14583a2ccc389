/*
 * Writes an image's bytes as the lines of a C++ array initialiser, reading each pixel row through
 * a read-only view of the image's bitmap.
 */
#include "PixelArray.h"

void writePixelArray (juce::MemoryOutputStream& out, const juce::Image& image, const juce::String& array)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    // Only width × pixelStride bytes of each line are written, so any padding past them is
    // dropped; a 10 px row at stride 4 gives 40 bytes, printed as 32 then 8.
    const auto rowBytes = (size_t) (image.getWidth() * pixels.pixelStride);

    out << "    const unsigned char " << array << "[] = {\n";

    for (int y = 0; y < image.getHeight(); ++y)
    {
        const auto* row = pixels.getLinePointer (y);

        for (size_t x = 0; x < rowBytes; x += 32)
        {
            out << "       ";

            for (size_t i = x; i < juce::jmin (rowBytes, x + 32); ++i)
                out << " " << (int) row[i] << ",";

            out << "\n";
        }
    }

    out << "    };\n";
}
