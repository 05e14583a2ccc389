// Draws the programs' icons for a desktop's icon theme: for each size given,
// <output folder>/<size>x<size>/apps/<program>.png. Same input, same bytes.
#include <juce_gui_basics/juce_gui_basics.h>

#include "IconArt.h"
#include "PngFile.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: qz61_make_icons <output folder> <size>...\n";
        return 2;
    }

    // Icon names with their drawing functions. Each one becomes <name>.png in every size folder.
    const struct { const char* name; void (*draw) (juce::Graphics&, juce::Rectangle<float>); } icons[] = {
        { "qz61-editor", IconArt::editor },
        { "keyflash",    IconArt::keyflash },
    };

    juce::ScopedJuceInitialiser_GUI framework;
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    // Each size is checked and written in turn, so sizes that come before a failure stay written.
    for (int i = 2; i < argc; ++i)
    {
        const auto size = juce::String (argv[i]).getIntValue();

        // The size must lie from 16 to 1024 and must read back as the exact same text. The round
        // trip turns away input such as "64px", "064" or "+64", which getIntValue alone would
        // accept.
        if (size < 16 || size > 1024 || juce::String (size) != argv[i])
        {
            std::cerr << "not an icon size: " << argv[i] << "\n";
            return 2;
        }

        const auto apps = folder.getChildFile (juce::String (size) + "x" + juce::String (size)).getChildFile ("apps");

        if (! apps.createDirectory())
        {
            std::cerr << "cannot create " << apps.getFullPathName() << "\n";
            return 1;
        }

        for (const auto& icon : icons)
            if (! writePng (apps.getChildFile (juce::String (icon.name) + ".png"), size, size, icon.draw))
                return 1;
    }

    return 0;
}
