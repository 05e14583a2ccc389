// The two mode panels on their own, in a window of the editor's size: the
// Play Mode panel made when first needed, one shown per mode, the hidden one
// following the shown one, the multi's name written through the writer.
#include <gtest/gtest.h>

#include "SyntheticMouse.h"
#include "shell/panels/PanelPair.h"
#include "store/MultiName.h"
#include "support/MessageLoop.h"
#include "support/SettingsImages.h"

#include <vector>

namespace
{
    // Builds a window of the editor's 1280 by 680 size, a built-in settings image, an edit history
    // that writes into it, and a PanelPair whose multi and zone reports are collected in chosen
    // and zones.
    class PanelPairs : public ::testing::Test
    {
    protected:
        PanelPairs()
        {
            window.setSize (1280, 680);
            panels.outlets.multiSelected = [this] (int index) { chosen.push_back (index); };
            panels.outlets.zoneSelected = [this] (int zone) { zones.push_back (zone); };
            panels.addTo (window);
            panels.showFirstMulti();
            panels.refreshShown();
        }

        void press (CustomImageButton& button)
        {
            // A down and up at (5, 5) inside the button, then posted messages are drained, since
            // the press takes effect through them.
            button.mouseDown (SyntheticMouse::at (button, { 5.0f, 5.0f }));
            button.mouseUp (SyntheticMouse::at (button, { 5.0f, 5.0f }));
            ASSERT_TRUE (deliverPostedMessages());
        }

        // Members are built in declaration order, so the image exists before the writer and the
        // panels, which both take it by reference.
        std::unique_ptr<SettingsImage> image = TestImages::builtInImage();
        EditHistory writer { *image };
        // The flag the panels read to pick a mode; tests set it and then call showMode.
        std::atomic<bool> playMode { false };
        juce::Component window;
        PanelPair panels { *image, writer, playMode, false };
        std::vector<int> chosen, zones;
    };
}

TEST_F (PanelPairs, ThePlayModePanelIsMadeOnceTheFirstFrameIsPaintedJustAboveTheEditPanel)
{
    // Before the first frame is painted, the edit panel is the only child.
    ASSERT_EQ (window.getNumChildComponents(), 1);
    EXPECT_EQ (window.getChildComponent (0), &panels.edit());
    EXPECT_TRUE (panels.edit().isVisible());

    panels.firstFramePainted();
    ASSERT_TRUE (deliverPostedMessages());

    ASSERT_EQ (window.getNumChildComponents(), 2);
    // The play panel is added second, so it sits above the edit panel; it is hidden and covers the
    // top 370 of the 680 pixels.
    EXPECT_EQ (window.getChildComponent (1), &panels.play());
    EXPECT_FALSE (panels.play().isVisible());
    EXPECT_EQ (panels.play().getBounds(), juce::Rectangle<int> (0, 0, 1280, 370));
    EXPECT_EQ (panels.play().getCurrentMulti(), 0);
}

TEST_F (PanelPairs, TheModeSaysWhichPanelShowsAndBothShowTheCurrentMulti)
{
    panels.showMulti (12);
    // Setting the flag alone changes nothing until showMode reads it.
    playMode = true;
    panels.showMode();
    ASSERT_TRUE (deliverPostedMessages());

    EXPECT_EQ (&panels.shown(), &panels.play());
    EXPECT_EQ (&panels.hidden(), &panels.edit());
    EXPECT_TRUE (panels.play().isVisible());
    EXPECT_FALSE (panels.edit().isVisible());
    EXPECT_EQ (panels.play().getCurrentMulti(), 12);
    EXPECT_EQ (panels.edit().getCurrentMulti(), 12);
    EXPECT_EQ (panels.multiOfShownPanel(), 12);
}

TEST_F (PanelPairs, TheHiddenPanelFollowsTheTabZoneAndPageOfTheShownOne)
{
    // Zones tab, zone 2, page 3 on the edit panel; the play panel mirrors all three, keeps its
    // zones page read-only, and only the zone choice is reported.
    press (panels.edit().getZonesTab());
    press (panels.edit().getZonesPage().getZoneTab (2));
    press (panels.edit().getZonesPage().getPageButton (3));

    auto& play = panels.play();
    EXPECT_EQ (play.getShownPage(), &play.getZonesPage());
    EXPECT_EQ (play.getZonesPage().getCurrentZone(), 2);
    EXPECT_EQ (play.getZonesPage().getCurrentPage(), 3);
    EXPECT_FALSE (play.getZonesPage().isEditable());
    EXPECT_EQ (zones, std::vector<int> { 2 });

    // placeShown describes where the shown panel is: neither the global nor the buttons page, but
    // zone 2, page 3.
    const auto place = panels.placeShown();
    EXPECT_FALSE (place.global);
    EXPECT_FALSE (place.buttons);
    EXPECT_EQ (place.zone, 2);
    EXPECT_EQ (place.page, 3);
}

TEST_F (PanelPairs, AMultiChosenInTheSelectorIsReported)
{
    panels.edit().getMultiSelector().rowChosen (20);
    // The chosen row reaches the outlet through posted messages, drained here in two rounds.
    ASSERT_TRUE (deliverPostedMessages());
    ASSERT_TRUE (deliverPostedMessages());

    EXPECT_EQ (chosen, std::vector<int> { 20 });
}

TEST_F (PanelPairs, TheNameOfTheCurrentMultiIsWrittenThroughTheWriterAtMostSixteenCharacters)
{
    panels.showMulti (30);
    auto& reports = panels.edit().outlets;
    // 19 characters are cut to the first 16, "A name of twenty"; writing through the writer also
    // leaves an undo entry, and getMultiName points at the name field inside that multi in the
    // image.
    reports.setMultiName ("A name of twenty ch");

    EXPECT_EQ (multiNameOf (image->bank.multis[30]), "A name of twenty");
    EXPECT_TRUE (writer.undoName().isNotEmpty());
    EXPECT_EQ (reports.getMultiName(), multiBytes (&image->bank.multis[30]) + MultiBlock::name);
}

TEST_F (PanelPairs, TheKeyboardsMultiMovesThePlayModeSelectorWithoutAReport)
{
    playMode = true;
    panels.showMode();
    ASSERT_TRUE (deliverPostedMessages());

    // Moves the current multi and the play panel's selector to 40 without firing multiSelected, so
    // chosen stays empty.
    panels.followKeyboardMulti (40);
    ASSERT_TRUE (deliverPostedMessages());
    ASSERT_TRUE (deliverPostedMessages());

    EXPECT_EQ (panels.currentMulti(), 40);
    EXPECT_EQ (panels.play().getCurrentMulti(), 40);
    EXPECT_TRUE (chosen.empty());
}
