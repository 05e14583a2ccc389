#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

// One PNG of the editor's art: its file name, its pixel size and how it is drawn.
struct ArtPiece
{
    const char* fileName;
    int width;
    int height;
    std::function<void (juce::Graphics&, juce::Rectangle<float>)> draw;
};

// Every piece, in the order of the resource table.
const std::vector<ArtPiece>& artCatalogue();
