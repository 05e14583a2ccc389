#pragma once

#include "TestHost.h"
#include "resources/EmbeddedResources.h"

// The main window's area over its background art, carrying drop-down lists
// as the main component does; a page sits where the mode panels put it.
class PageWindowHost : public TestHost
{
public:
    static constexpr int pageX = 160;
    static constexpr int pageY = 60;

    PageWindowHost() : TestHost (1280, 680) {}

    void paint (juce::Graphics& g) override
    {
        g.drawImage (juce::ImageCache::getFromMemory (BinaryData::BG_png, BinaryData::BG_pngSize),
                     getLocalBounds().toFloat());
    }
};
