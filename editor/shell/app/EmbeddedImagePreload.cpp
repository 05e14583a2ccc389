#include "shell/app/EmbeddedImagePreload.h"

#include "resources/EmbeddedResources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <vector>

namespace
{
    std::vector<EmbeddedResources::Bytes> embeddedImages()
    {
        std::vector<EmbeddedResources::Bytes> images;

        for (int i = 0; i < EmbeddedResources::count; ++i)
            if (juce::String (EmbeddedResources::sourceFileNames[i]).endsWithIgnoreCase (".png"))
                images.push_back (EmbeddedResources::resourceByName (EmbeddedResources::resourceNames[i]));

        // The largest, such as the background, take longest: they go first.
        std::sort (images.begin(), images.end(), [] (const auto& a, const auto& b) { return a.size > b.size; });
        return images;
    }
}

EmbeddedImagePreload::EmbeddedImagePreload()
{
    auto images = embeddedImages();

    if (images.empty())
        return;

    // The cache and its timer are made here, on the message thread, with the
    // smallest image; the thread only adds to them.
    juce::ImageCache::getFromMemory (images.back().data, images.back().size);
    images.pop_back();

    worker = std::thread ([images = std::move (images)]
    {
        for (const auto& image : images)
            juce::ImageCache::getFromMemory (image.data, image.size);
    });
}

EmbeddedImagePreload::~EmbeddedImagePreload()
{
    finish();
}

void EmbeddedImagePreload::finish()
{
    if (worker.joinable())
        worker.join();
}
