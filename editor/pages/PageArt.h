#pragma once

#include <juce_graphics/juce_graphics.h>

#include "resources/EmbeddedResources.h"

// An embedded picture, from the framework's image cache.
inline juce::Image pageArt (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}
