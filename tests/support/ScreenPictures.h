#pragma once

// What the X server shows, as pictures a test can compare: an area of a
// window read back from the server, and how far two pictures differ.
// Header-only; link X11 and the framework's graphics.
#include <juce_graphics/juce_graphics.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>

namespace ScreenPictures
{
    // The area of a window (in its own pixels) as the server holds it; null
    // when the window or the area is not there.
    inline juce::Image of (Display* display, Window window, juce::Rectangle<int> area)
    {
        if (area.isEmpty())
            return {};

        auto* image = XGetImage (display, window, area.getX(), area.getY(), (unsigned) area.getWidth(),
                                 (unsigned) area.getHeight(), AllPlanes, ZPixmap);

        if (image == nullptr)
            return {};

        const auto channel = [] (unsigned long pixel, unsigned long mask)
        {
            if (mask == 0)
                return (juce::uint8) 0;

            int shift = 0;
            while (((mask >> shift) & 1) == 0)
                ++shift;

            return (juce::uint8) (((pixel & mask) >> shift) * 255 / (mask >> shift));
        };

        juce::Image picture (juce::Image::RGB, area.getWidth(), area.getHeight(), false);

        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto pixel = XGetPixel (image, x, y);
                picture.setPixelAt (x, y, juce::Colour (channel (pixel, image->red_mask), channel (pixel, image->green_mask),
                                                        channel (pixel, image->blue_mask)));
            }

        XDestroyImage (image);
        return picture;
    }

    // The mean difference of two pictures of one size, over all three
    // colours, from 0 (alike) to 255; 255 when their sizes differ. Pixels
    // inside `left out` are not compared.
    inline double meanDifference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> leftOut = {})
    {
        if (! a.isValid() || a.getBounds() != b.getBounds())
            return 255.0;

        const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);
        double sum = 0.0;
        long compared = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                if (leftOut.contains (x, y))
                    continue;

                const auto p = first.getPixelColour (x, y), q = second.getPixelColour (x, y);
                sum += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen())
                     + std::abs (p.getBlue() - q.getBlue());
                compared += 3;
            }

        return compared > 0 ? sum / (double) compared : 0.0;
    }

    // A picture brought to another size, each pixel the mean of those it covers.
    inline juce::Image resized (const juce::Image& picture, int width, int height)
    {
        return picture.rescaled (width, height, juce::Graphics::highResamplingQuality);
    }
}
