/*
 * Wraps pixel arrays decoded at build time as images without copying them, and puts them into the
 * image cache. FixedPixelData hands read-only bitmap requests straight to the constant pixels. A
 * write request, a graphics context or any request after a copy exists goes to a software copy
 * made on first need. imageOf refuses pictures whose byte order or byte count do not match;
 * addToImageCache stores each image under the address of its PNG bytes.
 */
#include "resources/DecodedArt.h"

#include <cstring>

namespace
{
    // An image over the program's own constant pixels: nothing is copied
    // until something draws into it, which then draws into a copy.
    class FixedPixelData final : public juce::ImagePixelData
    {
    public:
        FixedPixelData (const DecodedArt::Picture& shown, juce::Image::PixelFormat format)
            : ImagePixelData (format, shown.width, shown.height),
              picture (shown),
              pixelStride (format == juce::Image::RGB ? 3 : 4),
              lineStride (shown.width * pixelStride)
        {
        }

        std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
        {
            // Drawing always goes into the copy, so the constant pixels are never written.
            return writable().createLowLevelContext();
        }

        void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y,
                                   juce::Image::BitmapData::ReadWriteMode mode) override
        {
            // Once a copy exists, readers use it as well, so they see what was drawn into it.
            if (mode != juce::Image::BitmapData::readOnly || copy.isValid())
                return writable().initialiseBitmapData (bitmap, x, y, mode);

            // For example x 2 and y 1 in an ARGB picture 100 wide give 2 × 4 + 1 × 400 = 408 bytes
            // in.
            const auto offset = (size_t) x * (size_t) pixelStride + (size_t) y * (size_t) lineStride;
            // Only read through this: the bitmap's type has no constant form.
            bitmap.data = const_cast<juce::uint8*> (picture.pixels) + offset;
            // The bytes left from the first pixel asked for to the end of the picture.
            bitmap.size = picture.size - offset;
            bitmap.pixelFormat = pixelFormat;
            bitmap.lineStride = lineStride;
            bitmap.pixelStride = pixelStride;
        }

        Ptr clone() override
        {
            // A clone is always a fresh software image; it is not cleared, because fill overwrites
            // every row.
            auto pixels = juce::Image (juce::SoftwareImageType().create (pixelFormat, width, height, false));
            fill (pixels);
            return pixels.getPixelData();
        }

        std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<juce::SoftwareImageType>(); }

    private:
        juce::ImagePixelData& writable()
        {
            if (! copy.isValid())
            {
                // Made once; later calls reuse it.
                copy = juce::Image (juce::SoftwareImageType().create (pixelFormat, width, height, false));
                fill (copy);
            }

            return *copy.getPixelData();
        }

        void fill (juce::Image& target) const
        {
            // Copied row by row, since the target's line stride may differ from the packed rows of
            // the source.
            const juce::Image::BitmapData bitmap (target, juce::Image::BitmapData::writeOnly);
            const auto rowBytes = (size_t) lineStride;

            for (int y = 0; y < height; ++y)
                std::memcpy (bitmap.getLinePointer (y), picture.pixels + rowBytes * (size_t) y, rowBytes);
        }

        // Held by reference, so the Picture must outlive every image made from it.
        const DecodedArt::Picture& picture;
        const int pixelStride, lineStride;
        juce::Image copy;
    };
}

juce::Image DecodedArt::imageOf (const Picture& picture)
{
    const auto format = picture.hasAlpha ? juce::Image::ARGB : juce::Image::RGB;
    const auto rowBytes = (size_t) picture.width * (picture.hasAlpha ? 4u : 3u);

    // The pixels are read in the machine's own order, so a picture in the other byte order is
    // refused; the size must match exactly, for example 300 bytes for a 10 by 10 RGB picture.
    if (picture.bigEndian != juce::ByteOrder::isBigEndian() || rowBytes * (size_t) picture.height != picture.size)
        return {};

    return juce::Image (new FixedPixelData (picture, format));
}

void DecodedArt::bringIntoMemory()
{
    for (int i = 0; i < pictureCount; ++i)
    {
        const auto* picture = pictures[i];
        unsigned sum = 0;

        // Reads one byte every 4096 bytes, which makes the system load each page of the pixels.
        for (size_t at = 0; at < picture->size; at += 4096)
            sum += picture->pixels[at];

        // The volatile store keeps the compiler from dropping the reads, whose sum is otherwise
        // unused.
        [[maybe_unused]] volatile unsigned read = sum;
    }
}

void DecodedArt::addToImageCache()
{
    for (int i = 0; i < pictureCount; ++i)
    {
        const auto* picture = pictures[i];
        // The address of the PNG bytes is the key, the same one the cache uses when asked for
        // those bytes from memory.
        const auto key = (juce::int64) (juce::pointer_sized_int) picture->png;

        // A picture that is already cached is left in place, and one that imageOf refuses is not
        // added.
        if (! juce::ImageCache::getFromHashCode (key).isValid())
            if (const auto image = imageOf (*picture); image.isValid())
                juce::ImageCache::addImageToCache (image, key);
    }
}
