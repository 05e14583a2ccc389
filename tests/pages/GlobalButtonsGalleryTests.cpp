/*
 * Builds one tall picture of the Global page and two Buttons pages laid over the background art,
 * for a person to check by eye. BandedGallery stacks the pages in 340-pixel bands and paints the
 * matching strip of art and a caption behind each. The test loads a built-in image, sets two
 * global bytes, binds the pages, opens one list and snapshots the whole gallery. The PNG is
 * written only when the environment variable gives a file.
 */
#include <gtest/gtest.h>

#include "RealPointer.h"
#include "SyntheticMouse.h"
#include "controls/ItemListHost.h"
#include "pages/ButtonContent.h"
#include "pages/GlobalContent.h"
#include "resources/EmbeddedResources.h"
#include "store/SettingsFiles.h"
#include "support/MemoryWriter.h"
#include "support/MessageLoop.h"
#include "support/TestPictures.h"

#include <iostream>
#include <memory>

// The Global and Buttons pages over the window's background art, as one
// picture for a person to look at: three bands, each a page where the panel
// puts it. Written only when QZ61_PAGES_GALLERY_PNG names a file.
namespace
{
    constexpr int bandHeight = 340;
    // Each page sits 160 pixels in and 30 down inside its band and is 1120 by 310, so it reaches
    // the right edge at 1280 and the band's bottom at 340.
    const juce::Rectangle<int> pageArea { 160, 30, 1120, 310 };

    class BandedGallery : public juce::Component,
                    public ItemListHost
    {
    public:
        BandedGallery() { setSize (1280, 3 * bandHeight); }

        void place (juce::Component& page, int band, const juce::String& caption)
        {
            // Band 2, for example, puts the page at y 30 + 2 × 340 = 710.
            page.setBounds (pageArea.translated (0, band * bandHeight));
            addAndMakeVisible (page);
            captions.add (caption);
        }

        void paint (juce::Graphics& g) override
        {
            // The art is fetched from the image cache on every paint rather than kept in a member.
            const auto background = juce::ImageCache::getFromMemory (BinaryData::BG_png, BinaryData::BG_pngSize);

            // Only bands given a page through place get art and a caption, so the number of place
            // calls, not the component's height, sets how many are painted.
            for (int band = 0; band < captions.size(); ++band)
            {
                const juce::Rectangle<int> area (0, band * bandHeight, getWidth(), bandHeight);

                // The band of the art that lies under the panels' pages.
                g.drawImage (background, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                             0, 30, background.getWidth(), bandHeight);
                g.setColour (juce::Colours::white.withAlpha (0.85f));
                g.setFont (12.0f);
                g.drawText (captions[band], area.withTrimmedLeft (20).withHeight (24),
                            juce::Justification::centredLeft, true);
            }
        }

    private:
        juce::StringArray captions;
    };

}

TEST (GlobalButtonsGallery, ShowsBothPagesInTheirStates)
{
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (
        juce::Typeface::createSystemTypefaceFor (BinaryData::CantarellRegular_otf,
                                                 (size_t) BinaryData::CantarellRegular_otfSize));

    auto image = std::make_unique<SettingsImage>();
    ASSERT_TRUE (loadBuiltInImage (*image, BinaryData::Global_Multi_bin,
                                   static_cast<size_t> (BinaryData::Global_Multi_binSize)));
    // Byte 16 is read by the velocity map box and byte 17 by transposition: 5 shows Hard2 and 52
    // shows 52 − 64 = -12, matching the first caption.
    image->global.bytes[16] = 5;
    image->global.bytes[17] = 52;

    BandedGallery gallery;
    WritesToMemory<GlobalContent> global;
    ButtonContent multiButtons, zoneButtons;
    gallery.place (global, 0, "Global Settings: transposition -12, Hard2, auto power-off 4 hours, system ID 0");
    gallery.place (multiButtons, 1, "Buttons, multi 2: P1 Multi X, its list open on Multi 3");
    gallery.place (zoneButtons, 2, "Buttons, multi 2: P2 Mute / Activate a Zone, zones 1 and 2 on; zones 3 and 4 are Off");

    global.setGlobalData (&image->global);
    // Index 1 is the multi the captions call multi 2.
    multiButtons.setMultiData (multiAt (image->bank, 1));
    zoneButtons.setMultiData (multiAt (image->bank, 1));
    // Only the third page selects a button; the second stays on the button it starts with, which
    // its caption names P1.
    zoneButtons.selectButton (1);

    showAsWindow (gallery);
    ASSERT_NE (gallery.getPeer(), nullptr);
    // Delivering posted messages lets the pages lay out and fill their boxes before anything is
    // pressed or captured.
    ASSERT_TRUE (deliverPostedMessages());

    auto& box = multiButtons.getMultiChoice();
    // A synthetic press opens the multi box's list, and pumpMessages gives the list time to appear
    // before the snapshot.
    box.mouseDown (SyntheticMouse::at (box, { 10.0f, 10.0f }));
    ASSERT_TRUE (box.isListShown());
    pumpMessages (100);

    // true clips the snapshot to the gallery's bounds, so it is 1280 by 3 × 340 = 1020.
    const auto picture = gallery.createComponentSnapshot (gallery.getLocalBounds(), true);
    EXPECT_EQ (picture.getWidth(), 1280);
    EXPECT_EQ (picture.getHeight(), 3 * bandHeight);

    if (const auto file = TestPictures::pathFrom ("QZ61_PAGES_GALLERY_PNG"); file != juce::File())
        TestPictures::write (picture, file);

    // Taking the gallery off the desktop closes its window before the gallery and its pages are
    // destroyed.
    gallery.removeFromDesktop();
}
