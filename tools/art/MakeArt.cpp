// Draws the editor's PNG art into a folder. Same input, same bytes.
#include <juce_gui_basics/juce_gui_basics.h>

#include "ArtCatalogue.h"
#include "PngFile.h"

#include <iostream>

// Takes exactly one argument, a folder relative to the working directory. It returns 2 on misuse
// and 1 on any failure. Writing stops at the first piece that fails, so later pieces are never
// written.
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
        if (! writePng (folder.getChildFile (piece.fileName), piece.width, piece.height, piece.draw))
            return 1;

    return 0;
}
