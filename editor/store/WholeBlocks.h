#pragma once

#include <juce_core/juce_core.h>

#include "SettingsImage.h"

#include <vector>

// What of a damaged settings file can still be trusted: the blocks that are
// all there, carry their tags and slot numbers, and match the checksums
// stored in them.
struct WholeBlocks
{
    bool global = false;
    std::vector<int> multis;

    bool any() const noexcept { return global || ! multis.empty(); }
};

WholeBlocks findWholeBlocks (const juce::MemoryBlock& file);

// Copies the whole blocks of the file over the image, which keeps its other blocks.
void takeWholeBlocks (SettingsImage& image, const juce::MemoryBlock& file, const WholeBlocks& whole);
