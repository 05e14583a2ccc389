#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

// Pictures of the embedded art kept decoded as well, generated from their PNGs
// at build time: the first paint needs them, and decoding them would hold it
// up. The pixels are the framework's own decoding of each PNG, kept
// without the alpha channel when every pixel is opaque (drawn by copying).
namespace DecodedArt
{
    struct Picture
    {
        // The PNG's bytes in the resource table: its key in the image cache.
        const char* png;
        int width, height;
        bool hasAlpha;
        bool bigEndian;
        const unsigned char* pixels;
        size_t size;
    };

    // BG.png, the window's background.
    extern const Picture background;

    // Every picture of the window's art kept decoded, the background first.
    extern const Picture* const pictures[];
    extern const int pictureCount;

    // The picture as an image; invalid when the pixels do not fit this machine.
    juce::Image imageOf (const Picture& picture);

    // Puts each picture into the framework's image cache under its PNG's key,
    // so that asking the cache for the PNG finds it decoded.
    void addToImageCache();

    // Reads every page of the pictures' pixels once, so that the first paint
    // finds them in memory; for a thread beside the start.
    void bringIntoMemory();
}
