// Draws the editor's PNG art into a folder. Same input, same bytes.
#include <juce_gui_basics/juce_gui_basics.h>

#include "ArtCatalogue.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: qz61_make_art <output folder>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI framework;
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    for (const auto& piece : artCatalogue())
    {
        juce::Image image (juce::Image::ARGB, piece.width, piece.height, true, juce::SoftwareImageType());

        {
            juce::Graphics g (image);
            piece.draw (g, image.getBounds().toFloat());
        }

        juce::MemoryOutputStream png;

        if (! juce::PNGImageFormat().writeImageToStream (image, png))
        {
            std::cerr << "cannot encode " << piece.fileName << "\n";
            return 1;
        }

        const auto target = folder.getChildFile (piece.fileName);

        if (! target.replaceWithData (png.getData(), png.getDataSize()))
        {
            std::cerr << "cannot write " << target.getFullPathName() << "\n";
            return 1;
        }
    }

    return 0;
}
