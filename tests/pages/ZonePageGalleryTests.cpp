/*
 * Places zone pages 1 and 4 alone in the host window, sets chosen bytes of a zone in the built-in
 * image, and snapshots each page in several states. SetUp installs the embedded typeface, shows
 * the window and keeps a snapshot of the empty window as the bare background. picture() requires
 * more than 500 sampled pixels of the page area to differ from that background before it writes
 * the file. Each test builds its page locally and binds it with setZoneData. Each test also
 * removes its page from the host before the page goes out of scope.
 */
#include <gtest/gtest.h>

#include "PageWindowHost.h"
#include "RealPointer.h"
#include "SyntheticMouse.h"
#include "ZonePageTesting.h"
#include "pages/Page1Content.h"
#include "pages/Page4Content.h"
#include "support/MemoryWriter.h"
#include "support/MessageLoop.h"
#include "support/TestPictures.h"

#include <functional>

// Zone pages 1 and 4 over the window's background art, as pictures for a
// person to look at: written as zone-page-*.png into the folder that
// QZ61_PAGE_SHOTS names, and only then.
using namespace ZonePageTesting;

namespace
{
    void writePagePicture (const juce::Image& picture, const juce::String& name)
    {
        TestPictures::writeInto ("QZ61_PAGE_SHOTS", "zone-page-" + name + ".png", picture);
    }

    // Counts the pixels of the page area that differ from the bare background.
    int drawnPixels (const juce::Image& picture, const juce::Image& bare)
    {
        int count = 0;

        // Samples every second pixel in both directions, a quarter of the area: for the 1120 by
        // 310 page that is 560 × 155 = 86800 samples.
        for (int y = PageWindowHost::pageY; y < PageWindowHost::pageY + pageHeight; y += 2)
            for (int x = PageWindowHost::pageX; x < PageWindowHost::pageX + pageWidth; x += 2)
                if (picture.getPixelAt (x, y) != bare.getPixelAt (x, y))
                    ++count;

        return count;
    }

    struct Gallery : testing::Test
    {
        void SetUp() override
        {
            useEmbeddedTypeface();
            showAsWindow (host);
            // Taken before any page is placed, so it holds only the window's own art.
            bare = snapshot();
        }

        void TearDown() override    { host.removeFromDesktop(); }

        void place (juce::Component& page)
        {
            host.addAndMakeVisible (page);
            page.setBounds (PageWindowHost::pageX, PageWindowHost::pageY, pageWidth, pageHeight);
        }

        juce::Image snapshot()
        {
            // Pumped first so posted repaints and updates land in the snapshot.
            pumpMessages (50);
            return host.createComponentSnapshot (host.getLocalBounds(), true);
        }

        void picture (const juce::String& name)
        {
            const auto shot = snapshot();
            EXPECT_GT (drawnPixels (shot, bare), 500) << name;
            writePagePicture (shot, name);
        }

        PageWindowHost host;
        juce::Image bare;
        std::unique_ptr<SettingsImage> image = builtInImage();
    };
}

TEST_F (Gallery, Page1)
{
    WritesToMemory<Page1Content> page;
    place (page);
    auto* zone = zoneOf (*image, firstUserMulti, 1);
    zone[18] = 128;     // "NONE"
    zone[20] = 0;
    zone[34] = 40;      // -24
    page.setZoneData (zone);
    ASSERT_TRUE (deliverPostedMessages());
    picture ("1");

    page.setEnabled (false);
    picture ("1-disabled");

    page.setEnabled (true);
    // The same point as Page1At::destination; mouseDown alone opens the list, as the next line
    // checks.
    auto* destination = controlAt<CustomComboBox> (page, { 970, 255 });
    destination->mouseDown (SyntheticMouse::at (*destination, { 10.0f, 10.0f }));
    ASSERT_TRUE (destination->isListShown());
    picture ("1-open-list");
    // The page is local to this test and is destroyed before TearDown, so it leaves the host
    // first.
    host.removeChildComponent (&page);
}

TEST_F (Gallery, Page4)
{
    WritesToMemory<Page4Content> page;
    place (page);
    auto* zone = zoneOf (*image, firstUserMulti, 0);
    const size_t key = 39;
    // Byte 416 + key is the key's mode byte, the same byte the window tests' mode box sets to 1
    // for a chord key.
    zone[416 + key] = 1;
    zone[544 + 16 * key + 2 * 3] = 72;    // C5 as note 4
    zone[544 + 16 * key + 2 * 5] = 106;   // A#7 as note 6
    // The byte after note 6's note byte, which is its velocity in the layout the walk tests write.
    // That layout puts the note at 544 + 16 × key + 2 × n and the velocity one above, so here 545
    // + 624 + 10 = 1179.
    zone[545 + 16 * key + 2 * 5] = 127;
    page.setZoneData (zone);
    page.selectKey ((int) key);
    ASSERT_TRUE (deliverPostedMessages());
    // Delivered twice, so messages posted while the first batch is handled land as well.
    ASSERT_TRUE (deliverPostedMessages());
    picture ("4");

    page.setEditable (false);
    picture ("4-read-only");

    page.setEditable (true);
    page.selectKey (0);
    ASSERT_TRUE (deliverPostedMessages());
    ASSERT_TRUE (deliverPostedMessages());
    picture ("4-key-mode");
    host.removeChildComponent (&page);
}
