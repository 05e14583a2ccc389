// The background kept decoded: the very pixels the framework decodes from
// its PNG, and the image the cache hands out for that PNG.
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "resources/DecodedArt.h"
#include "resources/EmbeddedResources.h"

namespace
{
    // The number of pixels whose colours differ, or -1 when the sizes do. An
    // opaque picture may be kept without its alpha channel: the colours count.
    int differingPixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return -1;

        int differing = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                    ++differing;

        return differing;
    }

    juce::Image decodedFromPng()
    {
        return juce::ImageFileFormat::loadFrom (BinaryData::BG_png, (size_t) BinaryData::BG_pngSize);
    }
}

TEST (DecodedArt, TheBackgroundHasThePngsPixels)
{
    const auto fromPng = decodedFromPng();
    ASSERT_TRUE (fromPng.isValid());
    ASSERT_EQ (fromPng.getWidth(), 1280);
    ASSERT_EQ (fromPng.getHeight(), 680);

    const auto kept = DecodedArt::imageOf (DecodedArt::background);
    ASSERT_TRUE (kept.isValid());
    EXPECT_EQ (differingPixels (kept, fromPng), 0);
    EXPECT_EQ (DecodedArt::background.png, BinaryData::BG_png);

    // Every pixel of the background is opaque: it is kept without alpha.
    EXPECT_EQ (kept.getFormat(), juce::Image::RGB);
}

// Every picture of the window's art but the desktop's icon is kept, each with its PNG's pixels.
TEST (DecodedArt, EveryPictureHasItsPngsPixels)
{
    int pngs = 0;

    for (int i = 0; i < EmbeddedResources::count; ++i)
    {
        const juce::String file (EmbeddedResources::sourceFileNames[i]);

        if (! file.endsWithIgnoreCase (".png") || file == "icon.png")
            continue;

        ++pngs;
        const auto png = EmbeddedResources::resourceByName (EmbeddedResources::resourceNames[i]);
        const DecodedArt::Picture* kept = nullptr;

        for (int p = 0; p < DecodedArt::pictureCount; ++p)
            if (DecodedArt::pictures[p]->png == png.data)
                kept = DecodedArt::pictures[p];

        ASSERT_NE (kept, nullptr) << file;
        const auto fromPng = juce::ImageFileFormat::loadFrom (png.data, (size_t) png.size);
        EXPECT_EQ (differingPixels (DecodedArt::imageOf (*kept), fromPng), 0) << file;
    }

    EXPECT_EQ (DecodedArt::pictureCount, pngs);
    EXPECT_EQ (DecodedArt::pictures[0], &DecodedArt::background);
}

TEST (DecodedArt, TheCacheHandsOutTheKeptPictureForThePng)
{
    DecodedArt::addToImageCache();
    const auto cached = juce::ImageCache::getFromMemory (BinaryData::BG_png, BinaryData::BG_pngSize);

    EXPECT_EQ (differingPixels (cached, decodedFromPng()), 0);
    // Not decoded again: the cache's picture is the kept one.
    EXPECT_EQ (cached.getPixelData(), juce::ImageCache::getFromHashCode ((juce::int64) (juce::pointer_sized_int) BinaryData::BG_png).getPixelData());
}

// Drawing into the picture draws into a copy of its own; the kept pixels
// and other images of them stay as they were.
TEST (DecodedArt, DrawingIntoThePictureLeavesTheKeptPixels)
{
    auto drawnOn = DecodedArt::imageOf (DecodedArt::background);
    const auto untouched = DecodedArt::imageOf (DecodedArt::background);

    {
        juce::Graphics g (drawnOn);
        g.fillAll (juce::Colours::red);
    }

    EXPECT_EQ (drawnOn.getPixelAt (10, 10).getARGB(), juce::Colours::red.getARGB());
    EXPECT_EQ (differingPixels (untouched, decodedFromPng()), 0);

    drawnOn.setPixelAt (0, 0, juce::Colours::blue);
    EXPECT_EQ (drawnOn.getPixelAt (0, 0).getARGB(), juce::Colours::blue.getARGB());
    EXPECT_EQ (drawnOn.getPixelAt (1, 0).getARGB(), juce::Colours::red.getARGB());
}
