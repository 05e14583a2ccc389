/*
 * Draws the icon art into a transparent 128-pixel square software image; the drawing context ends
 * before the image is returned.
 */
#include "app/WindowIcon.h"

#include "art/IconArt.h"

namespace keyflash
{

juce::Image windowIcon()
{
    constexpr int size = 128;
    juce::Image image (juce::Image::ARGB, size, size, true, juce::SoftwareImageType());

    {
        juce::Graphics g (image);
        IconArt::keyflash (g, image.getBounds().toFloat());
    }

    return image;
}

} // namespace keyflash
