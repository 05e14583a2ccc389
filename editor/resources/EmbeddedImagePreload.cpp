#include "resources/EmbeddedImagePreload.h"

#include "resources/DecodedArt.h"
#include "resources/EmbeddedResources.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace
{
    struct Picture
    {
        EmbeddedResources::Bytes bytes;
        long pixels = 0;
    };

    // Width times height from the PNG header, or 0 for bytes too short to hold one.
    long pixelsOf (const EmbeddedResources::Bytes& png)
    {
        if (png.size < 24)
            return 0;

        const auto* header = reinterpret_cast<const unsigned char*> (png.data);
        auto bigEndian = [header] (int at) { return (long) juce::ByteOrder::bigEndianInt (header + at); };
        return bigEndian (16) * bigEndian (20);
    }

    bool isCached (const EmbeddedResources::Bytes& png)
    {
        return juce::ImageCache::getFromHashCode ((juce::int64) (juce::pointer_sized_int) png.data).isValid();
    }

    // The images the window draws that the cache does not hold yet, the
    // largest first; the desktop's icon is not one of them.
    std::vector<Picture> windowImagesToDecode()
    {
        std::vector<Picture> images;

        for (int i = 0; i < EmbeddedResources::count; ++i)
        {
            const juce::String file (EmbeddedResources::sourceFileNames[i]);

            if (file.endsWithIgnoreCase (".png") && file != "icon.png")
            {
                const auto bytes = EmbeddedResources::resourceByName (EmbeddedResources::resourceNames[i]);

                if (! isCached (bytes))
                    images.push_back ({ bytes, pixelsOf (bytes) });
            }
        }

        std::sort (images.begin(), images.end(), [] (const auto& a, const auto& b) { return a.pixels > b.pixels; });
        return images;
    }
}

EmbeddedImagePreload::EmbeddedImagePreload()
{
    // The art comes decoded at build time; the threads decode only what the
    // cache does not hold then. The decoded pictures' pages come in beside.
    DecodedArt::addToImageCache();
    workers.emplace_back ([] { DecodedArt::bringIntoMemory(); });

    auto images = windowImagesToDecode();

    if (images.empty())
        return;

    // The cache and its timer are made here, on the message thread, with the
    // smallest image; the threads only add to them.
    juce::ImageCache::getFromMemory (images.back().bytes.data, images.back().bytes.size);
    images.pop_back();

    struct Queue
    {
        std::vector<Picture> images;
        std::atomic<size_t> next { 0 };
    };

    auto queue = std::make_shared<Queue>();
    queue->images = std::move (images);

    for (int i = 0; i < 2; ++i)
        workers.emplace_back ([queue]
        {
            for (auto at = queue->next++; at < queue->images.size(); at = queue->next++)
                juce::ImageCache::getFromMemory (queue->images[at].bytes.data, queue->images[at].bytes.size);
        });
}

EmbeddedImagePreload::~EmbeddedImagePreload()
{
    finish();
}

void EmbeddedImagePreload::finish()
{
    for (auto& worker : workers)
        if (worker.joinable())
            worker.join();
}
