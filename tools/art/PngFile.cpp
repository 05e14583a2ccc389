/*
 * Makes a cleared ARGB software image of the given size and runs the caller's drawing on it. It
 * then encodes the image to PNG in memory and writes the file, reporting the first failing step on
 * standard error.
 */
#include "PngFile.h"

#include <iostream>

bool writePng (const juce::File& target, int width, int height,
               const std::function<void (juce::Graphics&, juce::Rectangle<float>)>& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());

    {
        // The Graphics lives only in this block, so it is gone before the image is encoded.
        juce::Graphics g (image);
        draw (g, image.getBounds().toFloat());
    }

    juce::MemoryOutputStream png;

    if (! juce::PNGImageFormat().writeImageToStream (image, png))
    {
        std::cerr << "cannot encode " << target.getFileName() << "\n";
        return false;
    }

    // The file is touched only after encoding has succeeded, so a failed encode leaves the target
    // as it was.
    if (! target.replaceWithData (png.getData(), png.getDataSize()))
    {
        std::cerr << "cannot write " << target.getFullPathName() << "\n";
        return false;
    }

    return true;
}
