/*
 * Builds the edit and play mode panels over multi 9 of the built-in settings image. It then clicks
 * through each panel's zones tab, a zone tab and every zone page, and writes a snapshot of the
 * window for each page. SetUp must load the image before the panels are handed it, and both panels
 * share that image and the one host window. press() sends a synthetic press and release, then
 * delivers posted messages twice so that work queued by the click's handlers also runs before the
 * next step.
 */
#include <gtest/gtest.h>

#include "PageWindowHost.h"
#include "RealPointer.h"
#include "SyntheticMouse.h"
#include "pages/EditComponent.h"
#include "pages/PlayComponent.h"
#include "store/SettingsFiles.h"
#include "support/MemoryWriter.h"
#include "support/MessageLoop.h"
#include "support/TestPictures.h"

#include <iostream>

// The mode panels with the zone editor on each of its pages, over the
// window's background art: pictures for a person to look at, written as
// zone-editor-*.png into the folder that QZ61_PAGE_SHOTS names, and only then.
namespace
{
    void writeEditorPicture (const juce::Image& picture, const juce::String& name)
    {
        TestPictures::writeInto ("QZ61_PAGE_SHOTS", "zone-editor-" + name + ".png", picture);
    }

    struct ZoneEditorGallery : testing::Test
    {
        void SetUp() override
        {
            // Fails the test at once if the embedded multi bank cannot be loaded, since every
            // panel below reads from this image.
            ASSERT_TRUE (loadBuiltInImage (*image, BinaryData::Global_Multi_bin, (size_t) BinaryData::Global_Multi_binSize));

            for (ModePanel* panel : { (ModePanel*) &edit, (ModePanel*) &play })
            {
                // Added hidden: pictures() makes one panel visible at a time, so the two never
                // overlap in a snapshot.
                host.addChildComponent (panel);
                panel->setBounds (0, 0, 1280, 370);
                panel->setData (image.get(), 9);
            }

            showAsWindow (host);
        }

        void TearDown() override    { host.removeFromDesktop(); }

        static void press (CustomImageButton& button)
        {
            button.mouseDown (SyntheticMouse::at (button, { 5.0f, 5.0f }));
            button.mouseUp (SyntheticMouse::at (button, { 5.0f, 5.0f }));
            // Delivered twice, so messages posted while the first batch is handled are delivered
            // too.
            ASSERT_TRUE (deliverPostedMessages());
            ASSERT_TRUE (deliverPostedMessages());
        }

        void pictures (ModePanel& panel, const juce::String& name)
        {
            edit.setVisible (&panel == &edit);
            play.setVisible (&panel == &play);
            press (panel.getZonesTab());
            press (panel.getZonesPage().getZoneTab (1));

            // Pages are numbered from 1 up to ZoneContent::pageCount inclusive.
            for (int page = 1; page <= ZoneContent::pageCount; ++page)
            {
                press (panel.getZonesPage().getPageButton (page));
                pumpMessages (30);
                // Messages are pumped first so the newly chosen page has drawn; the snapshot
                // covers the whole host, children included.
                const auto shot = host.createComponentSnapshot (host.getLocalBounds(), true);
                EXPECT_TRUE (panel.getZonesPage().getPage (page).isVisible());
                writeEditorPicture (shot, name + "-page-" + juce::String (page));
            }
        }

        std::unique_ptr<SettingsImage> image = std::make_unique<SettingsImage>();
        PageWindowHost host;
        WritesToMemory<EditComponent> edit;
        WritesToMemory<PlayComponent> play;
    };
}

TEST_F (ZoneEditorGallery, EveryPageInEditAndPlayMode)
{
    // Zone 2 plays chords on its first key, so page 4 shows the chord editor.
    multiAt (image->bank, 9)->zones[1].bytes[416] = 1;

    pictures (edit, "edit");
    pictures (play, "play");
}

TEST_F (ZoneEditorGallery, AFactoryMultiInEditMode)
{
    // Multi 2 lies below multi 9, the first user multi, so the panel is expected to show its
    // factory message.
    edit.setData (image.get(), 2);
    edit.showContent (true);
    edit.setVisible (true);
    press (edit.getButtonsTab());
    pumpMessages (30);
    EXPECT_TRUE (edit.showsFactoryMessage());
    writeEditorPicture (host.createComponentSnapshot (host.getLocalBounds(), true), "factory-multi-buttons");
}
