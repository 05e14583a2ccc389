/*
 * Copies prebuilt ARGB pixels row by row into a software image and hands that image to a window's
 * peer as its icon.
 */
#include "desktop/WindowIcon.h"

#include <cstring>

juce::Image WindowIcon::imageOf (const Pixels& pixels)
{
    juce::Image image (juce::Image::ARGB, size, size, false, juce::SoftwareImageType());
    const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);
    // The row length uses the bitmap's own pixel stride, so count must equal 128 such rows; any
    // other count gives an invalid image.
    const auto rowBytes = static_cast<size_t> (size * bitmap.pixelStride);

    if (pixels.data == nullptr || pixels.count != rowBytes * size)
        return {};

    // Copies row by row because the bitmap's line stride may differ from rowBytes.
    for (int y = 0; y < size; ++y)
        std::memcpy (bitmap.getLinePointer (y), pixels.data + rowBytes * static_cast<size_t> (y), rowBytes);

    return image;
}

void WindowIcon::giveTo (juce::Component& window, const Pixels& pixels)
{
    // A window that is not yet on the desktop has no peer and gets no icon.
    if (auto* peer = window.getPeer())
        peer->setIcon (imageOf (pixels));
}
