/*
 * Puts a zone editor in a test host, binds it to one multi of a built-in settings image, and
 * drives it with synthetic presses and clicks on zone tabs, page buttons, arrows and copy/paste
 * buttons. Reports collects every outlet call and Editor records each zone/page change, so tests
 * check both the resulting state and the exact sequence of reports. Further cases cover read-only
 * mode, jumping to a control's page with showControl, and an unbound editor whose buttons must
 * report nothing.
 */
#include <gtest/gtest.h>

#include "SyntheticMouse.h"
#include "TestHost.h"
#include "pages/ZoneContent.h"
#include "resources/EmbeddedResources.h"
#include "store/SettingsFiles.h"
#include "support/MemoryWriter.h"
#include "support/MessageLoop.h"

#include <cstring>
#include <memory>
#include <vector>

namespace
{
    // Index of the multi every Editor binds to. multi() uses it for all byte expectations.
    constexpr int zonesMulti = 9;

    struct Reports
    {
        // The editor's outlets, to this record.
        void listenTo (ZoneContent& editor)
        {
            // Each outlet appends, so tests check both what was reported and how many times.
            editor.outlets.zoneSelected = [this] (int zone) { zones.push_back (zone); };
            editor.outlets.copyZone = [this] (uint8_t* zone) { copied.push_back (zone); };
            editor.outlets.pasteZone = [this] (uint8_t* zone) { pasted.push_back (zone); };
        }

        std::vector<int> zones;
        std::vector<uint8_t*> copied, pasted;
    };

    struct Editor
    {
        Editor()
        {
            // The image must load before setMultiData, because multi() reads from it. Listeners
            // are attached first, so reports made during binding are recorded too.
            EXPECT_TRUE (loadBuiltInImage (*image, BinaryData::Global_Multi_bin, (size_t) BinaryData::Global_Multi_binSize));
            host.addAndMakeVisible (zones);
            zones.setBounds (160, 60, 1120, 310);
            reports.listenTo (zones);
            zones.onZonePageChanged = [this] (int zone, int page) { views.push_back ({ zone, page }); };
            zones.setMultiData (multi());
            deliver();
        }

        MultiBlock* multi()     { return multiAt (image->bank, zonesMulti); }

        // Two passes, so messages posted by handlers during the first pass are also delivered.
        static void deliver()
        {
            EXPECT_TRUE (deliverPostedMessages());
            EXPECT_TRUE (deliverPostedMessages());
        }

        // A down/up pair at (5, 5) in the button's own coordinates, followed by delivery, so the
        // button's reaction has run when press returns.
        static void press (CustomImageButton& button)
        {
            button.mouseDown (SyntheticMouse::at (button, { 5.0f, 5.0f }));
            button.mouseUp (SyntheticMouse::at (button, { 5.0f, 5.0f }));
            deliver();
        }

        static void click (juce::Button& button)
        {
            button.triggerClick();
            deliver();
        }

        // Returns the one visible page, 0 if none is visible, or -1 if more than one is, so a
        // check for page 1 fails when two pages show.
        int visiblePage()
        {
            int shown = 0;

            for (int page = 1; page <= ZoneContent::pageCount; ++page)
                if (zones.getPage (page).isVisible())
                    shown = shown == 0 ? page : -1;

            return shown;
        }

        std::unique_ptr<SettingsImage> image = std::make_unique<SettingsImage>();
        TestHost host { 1280, 680 };
        WritesToMemory<ZoneContent> zones;
        Reports reports;
        std::vector<std::pair<int, int>> views;
    };
}

TEST (ZoneContent, AZoneTabShowsThatZoneOnThePageShownAndReportsIt)
{
    Editor editor;
    editor.multi()->zones[2].bytes[18] = 55;   // zone 3's program

    // Tabs are zero-based, so tab 2 is zone 3, whose program byte was just set.
    Editor::press (editor.zones.getZoneTab (2));

    EXPECT_EQ (editor.zones.getCurrentZone(), 2);
    EXPECT_EQ (editor.reports.zones, std::vector<int> { 2 });
    // Changing zones keeps the current page (1) and reports {zone, page} once.
    EXPECT_EQ (editor.views, (std::vector<std::pair<int, int>> { { 2, 1 } }));
    EXPECT_EQ (editor.visiblePage(), 1);
    // Pages 1 and 4 point at the zone's own bytes in the multi.
    EXPECT_EQ (editor.zones.getPage1().getZoneData(), editor.multi()->zones[2].bytes);
    EXPECT_EQ (editor.zones.getPage4().getZoneData(), editor.multi()->zones[2].bytes);
    EXPECT_FALSE (editor.zones.getZoneTab (2).dimText);
    EXPECT_TRUE (editor.zones.getZoneTab (0).dimText);
}

TEST (ZoneContent, ThePageSelectorFollowsTheArrowsAndNumbers)
{
    Editor editor;
    auto& zones = editor.zones;
    const juce::Colour red (220, 38, 48);

    EXPECT_EQ (editor.visiblePage(), 1);
    EXPECT_FALSE (zones.getPrevArrow().isEnabled());
    EXPECT_EQ (zones.getPrevArrow().getAlpha(), 0.0f);
    EXPECT_TRUE (zones.getNextArrow().isEnabled());

    // Page 3, then the next arrow, reaches page 4, the last page. That disables next, and views
    // records both steps in order.
    Editor::press (zones.getPageButton (3));
    Editor::click (zones.getNextArrow());
    EXPECT_EQ (zones.getCurrentPage(), 4);
    EXPECT_EQ (editor.visiblePage(), 4);
    EXPECT_TRUE (zones.getPrevArrow().isEnabled());
    EXPECT_FALSE (zones.getNextArrow().isEnabled());
    EXPECT_EQ (editor.views, (std::vector<std::pair<int, int>> { { 0, 3 }, { 0, 4 } }));
    EXPECT_EQ (zones.getPageButton (4).getTextColour(), red);

    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ (zones.getPageButton (page).getTextColour(), juce::Colours::white);

    Editor::click (zones.getPrevArrow());
    EXPECT_EQ (zones.getCurrentPage(), 3);
    EXPECT_EQ (zones.getPageButton (3).getTextColour(), red);
}

TEST (ZoneContent, ReadOnlyHidesPasteAndCopyUnlessCopyIsKept)
{
    // A fresh editor for each flag value, so one round's state cannot carry into the other.
    for (const bool hideCopy : { true, false })
    {
        Editor editor;
        editor.zones.hideCopyWhenReadOnly = hideCopy;

        editor.zones.setEditable (false);
        EXPECT_FALSE (editor.zones.getPasteZoneButton().isVisible());
        EXPECT_EQ (editor.zones.getCopyZoneButton().isVisible(), ! hideCopy);
        EXPECT_FALSE (editor.zones.getPage1().isEnabled());
        EXPECT_FALSE (editor.zones.getPage2().isEditable());

        editor.zones.setEditable (true);
        EXPECT_TRUE (editor.zones.getPasteZoneButton().isVisible());
        EXPECT_TRUE (editor.zones.getCopyZoneButton().isVisible());
        EXPECT_TRUE (editor.zones.getPage1().isEnabled());
    }
}

TEST (ZoneContent, CopyAndPasteHandTheShownZoneOver)
{
    Editor editor;
    Editor::press (editor.zones.getZoneTab (1));
    Editor::press (editor.zones.getCopyZoneButton());
    Editor::press (editor.zones.getZoneTab (3));
    Editor::press (editor.zones.getPasteZoneButton());

    // Copy reports tab 1's bytes and paste reports tab 3's: the zone shown when each button was
    // pressed.
    EXPECT_EQ (editor.reports.copied, std::vector<uint8_t*> { editor.multi()->zones[1].bytes });
    EXPECT_EQ (editor.reports.pasted, std::vector<uint8_t*> { editor.multi()->zones[3].bytes });
}

struct ShowControlCase
{
    int controlId;
    int key;
    int page;
};

class ZoneContentShowControl : public testing::TestWithParam<ShowControlCase> {};

TEST_P (ZoneContentShowControl, OpensThePageOfTheControl)
{
    const auto& c = GetParam();
    Editor editor;
    auto& zones = editor.zones;
    Editor::press (zones.getZoneTab (1));
    // Cleared so that only showControl's report is compared.
    editor.views.clear();

    zones.showControl (c.controlId, c.key);
    Editor::deliver();

    EXPECT_EQ (zones.getCurrentPage(), c.page);
    EXPECT_EQ (editor.visiblePage(), c.page);
    EXPECT_EQ (editor.views, (std::vector<std::pair<int, int>> { { 1, c.page } }));

    auto& page3 = zones.getPage3();
    const auto selected = [&] (int group) { return page3.group (group).selector().getSelectedItemIndex(); };

    // Id ranges map to a page-3 selector index: knobs 11..19, sliders 2..10, switches 22..30. So
    // id 17 selects knob index 6 and id 6 selects slider index 4.
    if (c.controlId >= 11 && c.controlId <= 19)
    {
        EXPECT_EQ (selected (Page3Content::knobs), c.controlId - 11);
    }
    else if (c.controlId >= 2 && c.controlId <= 10)
    {
        EXPECT_EQ (selected (Page3Content::sliders), c.controlId - 2);
    }
    else if (c.controlId >= 22 && c.controlId <= 30)
    {
        EXPECT_EQ (selected (Page3Content::switches), c.controlId - 22);
    }
    else if (c.controlId == 39)
    {
        EXPECT_EQ (zones.getPage4().keyBox().getSelectedItemIndex(), c.key);
    }
    else if (c.controlId == 1)
    {
        EXPECT_EQ (zones.getPage2().group (Page2Content::controllers).selector().getText(), "1:Volume Slider");
    }
}

// Id 39 opens page 4 and selects the key given, ids 1, 31 and 32 open page 2, and the rest open
// page 3. Ids 33 and 20 only have their page checked.
INSTANTIATE_TEST_SUITE_P (Cases, ZoneContentShowControl, testing::Values (
    ShowControlCase { 39, 39, 4 },      // the key C4
    ShowControlCase { 39, 0, 4 },
    ShowControlCase { 1, 0, 2 },        // the volume slider
    ShowControlCase { 31, 0, 2 },       // the pad
    ShowControlCase { 32, 0, 2 },
    ShowControlCase { 11, 0, 3 },       // knob 1
    ShowControlCase { 17, 0, 3 },       // knob 7
    ShowControlCase { 6, 0, 3 },        // slider 5
    ShowControlCase { 10, 0, 3 },       // slider 9
    ShowControlCase { 22, 0, 3 },       // switch 1
    ShowControlCase { 30, 0, 3 },       // switch 9
    ShowControlCase { 33, 0, 3 },       // a button: no zone entry
    ShowControlCase { 20, 0, 3 }));

TEST (ZoneContent, UnboundTheButtonsAndPagesDoNothing)
{
    TestHost host { 1280, 680 };
    WritesToMemory<ZoneContent> zones;
    Reports reports;
    host.addAndMakeVisible (zones);
    zones.setBounds (160, 60, 1120, 310);
    reports.listenTo (zones);

    // Without setMultiData, updatePages and both buttons must report nothing, and page 1 holds no
    // zone data.
    zones.updatePages();
    Editor::press (zones.getCopyZoneButton());
    Editor::press (zones.getPasteZoneButton());
    EXPECT_TRUE (reports.copied.empty());
    EXPECT_TRUE (reports.pasted.empty());
    EXPECT_EQ (zones.getPage1().getZoneData(), nullptr);
}
