/*
 * Drives an Edit Mode and a Play Mode panel together through the Panels fixture and checks what
 * each shows and what reaches the settings image. Each test builds its own fixture, picks multis
 * or presses tabs and buttons, delivers posted messages, then inspects the panels, the reported
 * selections, the notices and the image bytes. In Edit Mode a multi below MultiBank::factoryMultis
 * is read-only unless develop mode is on, Play Mode stays read-only everywhere, and the hidden
 * panel follows the visible one's tab, zone and page.
 */
#include <gtest/gtest.h>

#include "ModePanelTesting.h"
#include "SyntheticMouse.h"
#include "TestHost.h"
#include "pages/EditComponent.h"
#include "pages/PlayComponent.h"
#include "resources/EmbeddedResources.h"
#include "store/MultiName.h"
#include "store/SettingsFiles.h"
#include "support/MessageLoop.h"
#include "support/SettingsImages.h"

#include <cstring>
#include <memory>
#include <vector>

namespace
{
    using TestImages::builtInImage;
    using ModePanelTesting::Panels;

    // Selector rows read "number:name" counted from 1, so index 8 gives "9:" followed by that
    // multi's stored name.
    juce::String expectedItem (const SettingsImage& image, int index)
    {
        return juce::String (index + 1) + ":" + multiNameOf (*multiAt (image.bank, index));
    }
}

TEST (ModePanels, StartOnMulti1WithTheGlobalTabSelected)
{
    // Both panels start on multi 0 with 128 rows, the Global tab lit, the others dimmed and
    // identical bounds, and the set-up binding has reported no selection.
    Panels panels;

    for (ModePanel* panel : { (ModePanel*) &panels.edit, (ModePanel*) &panels.play })
    {
        EXPECT_EQ (panel->getCurrentMulti(), 0);
        EXPECT_EQ (panel->getMultiSelector().getText(), expectedItem (*panels.image, 0));
        EXPECT_EQ (panel->getMultiSelector().getNumItems(), 128);
        EXPECT_EQ (panel->getMultiSelector().getItemText (8), expectedItem (*panels.image, 8));
        EXPECT_EQ (panel->getShownPage(), &panel->getGlobalPage());
        EXPECT_FALSE (panel->getGlobalTab().dimText);
        EXPECT_TRUE (panel->getButtonsTab().dimText);
        EXPECT_TRUE (panel->getZonesTab().dimText);
        EXPECT_EQ (panel->getGlobalTab().getBounds(), juce::Rectangle<int> (20, 86, 130, 24));
        EXPECT_EQ (panel->getGlobalPage().getBounds(), juce::Rectangle<int> (160, 60, 1120, 310));
    }

    EXPECT_TRUE (panels.selections.empty());
}

// The Buttons and Zones pages are made when first needed: made after the
// panels were set up and bound, they are as if they had been there from the start.
TEST (ModePanels, HiddenPagesMadeLaterAreLikeThoseMadeFirst)
{
    // Multi 2 is read-only and multi 8 editable in Edit Mode per the factory test below, so 2 and
    // 9 cover both states.
    for (int multi : { 2, 9 })
    {
        // first makes its hidden pages in the constructor, later only when chooseMulti or a tab
        // needs them; both must end up alike.
        Panels first (false, true), later;

        for (auto* panels : { &first, &later })
            panels->chooseMulti (panels->edit, multi);

        for (auto* panels : { &first, &later })
        {
            SCOPED_TRACE (panels == &first ? "made first" : "made later");

            for (ModePanel* panel : { (ModePanel*) &panels->edit, (ModePanel*) &panels->play })
            {
                // Only the Edit panel on a multi at or above factoryMultis may edit; the Play
                // panel never does.
                const bool editable = panel == &panels->edit && multi >= MultiBank::factoryMultis;
                auto& zones = panel->getZonesPage();
                auto& buttons = panel->getButtonsPage();

                EXPECT_EQ (zones.getBounds(), juce::Rectangle<int> (160, 60, 1120, 310));
                EXPECT_EQ (buttons.getBounds(), juce::Rectangle<int> (160, 60, 1120, 310));
                EXPECT_EQ (zones.isEditable(), editable);
                EXPECT_EQ (buttons.isEditable(), editable);
                EXPECT_EQ (zones.getPasteZoneButton().isVisible(), editable);
                // Copy stays visible on the Edit panel even on a read-only multi so a factory zone
                // can still be copied; on Play it would show only if editable.
                EXPECT_EQ (zones.getCopyZoneButton().isVisible(), panel == &panels->edit || editable);
                // The zones page binds straight to zone 0's bytes of the chosen multi in the
                // image, not to a copy.
                EXPECT_EQ (zones.currentZoneData(), multiAt (panels->image->bank, multi)->zones[0].bytes);
            }

            // The Edit Mode panel's zones copy to its clipboard; a zone page
            // turned there is reported to the other panel.
            panels->press (panels->edit.getZonesTab());
            panels->press (panels->edit.getZonesPage().getCopyZoneButton());
            EXPECT_TRUE (panels->edit.hasClipboard());
            // Page 3 pressed on Edit reaches Play through viewChanged and mirrorView.
            panels->press (panels->edit.getZonesPage().getPageButton (3));
            EXPECT_EQ (panels->play.getZonesPage().getCurrentPage(), 3);
        }
    }
}

TEST (ModePanels, FactoryMultisAreReadOnlyInEditModeButTheGlobalPageIsNot)
{
    Panels panels;
    panels.chooseMulti (panels.edit, 2);

    // ASSERT because every check below assumes the selection reached the fixture and rebound both
    // panels.
    ASSERT_EQ (panels.selections, std::vector<int> { 2 });
    EXPECT_FALSE (panels.edit.isEditable());
    EXPECT_FALSE (panels.edit.getNameField().isVisible());
    EXPECT_FALSE (panels.edit.getButtonsPage().isEditable());
    EXPECT_FALSE (panels.edit.getZonesPage().isEditable());
    EXPECT_TRUE (panels.edit.getZonesPage().getCopyZoneButton().isVisible());
    EXPECT_FALSE (panels.edit.getZonesPage().getPasteZoneButton().isVisible());
    EXPECT_TRUE (panels.edit.getGlobalPage().isEditable());
    // No factory message while the Global page, which stays editable, is shown; it appears once
    // the Buttons tab is pressed.
    EXPECT_FALSE (panels.edit.showsFactoryMessage());

    panels.press (panels.edit.getButtonsTab());
    EXPECT_EQ (panels.edit.getShownPage(), &panels.edit.getButtonsPage());
    EXPECT_TRUE (panels.edit.showsFactoryMessage());

    // Moving to multi 8 lifts the read-only state and removes the factory message without pressing
    // a tab again.
    panels.chooseMulti (panels.edit, 8);
    EXPECT_TRUE (panels.edit.isEditable());
    EXPECT_TRUE (panels.edit.getNameField().isVisible());
    EXPECT_TRUE (panels.edit.getButtonsPage().isEditable());
    EXPECT_TRUE (panels.edit.getZonesPage().getPasteZoneButton().isVisible());
    EXPECT_FALSE (panels.edit.showsFactoryMessage());
}

TEST (ModePanels, DevelopModeEditsTheFactoryMultis)
{
    // With developMode, multi 0, read-only otherwise, is editable on the Zones page and shows no
    // factory message.
    Panels panels (true);
    panels.press (panels.edit.getZonesTab());

    EXPECT_TRUE (panels.edit.isEditable());
    EXPECT_TRUE (panels.edit.getZonesPage().isEditable());
    EXPECT_TRUE (panels.edit.getZonesPage().getPasteZoneButton().isVisible());
    EXPECT_FALSE (panels.edit.showsFactoryMessage());
}

TEST (ModePanels, ACommittedNameShowsInTheSelectorAtOnce)
{
    Panels panels;
    panels.chooseMulti (panels.edit, 9);

    auto& field = panels.edit.getNameField();
    // The text changes at once, but the name is stored only when focus is lost, which the test
    // calls directly.
    field.setText ("Warm Pad", true);
    ASSERT_NE (field.onFocusLost, nullptr);
    // onFocusLost reaches setMultiName, which writes the image; deliver then runs anything posted
    // before the selector row is read.
    field.onFocusLost();
    panels.deliver();

    EXPECT_EQ (multiNameOf (*multiAt (panels.image->bank, 9)), "Warm Pad");
    // Index 9 reads "10:Warm Pad" because rows are numbered from 1.
    EXPECT_EQ (panels.edit.getMultiSelector().getItemText (9), "10:Warm Pad");
    EXPECT_EQ (panels.edit.getMultiSelector().getText(), "10:Warm Pad");
    EXPECT_EQ (field.getText(), "Warm Pad");
}

TEST (ModePanels, APastedZoneKeepsTheNumberOfItsMulti)
{
    Panels panels;
    panels.press (panels.edit.getZonesTab());
    auto& zones = panels.edit.getZonesPage();

    // Zone 1 of multi 9 is marked before the copy so the pasted zone can be matched against it
    // byte by byte.
    auto& source = multiAt (panels.image->bank, 9)->zones[1];
    source.bytes[18] = 77;      // a program to tell it apart
    source.bytes[24] = 33;

    panels.chooseMulti (panels.edit, 9);
    panels.press (zones.getZoneTab (1));
    panels.press (zones.getCopyZoneButton());
    EXPECT_EQ (panels.notices.back(), "Copy / This zone is copied.");

    // Two pastes from one copy check that each rewrites the slot byte for its own target rather
    // than reusing the last one.
    for (int target : { 11, 12 })
    {
        panels.chooseMulti (panels.edit, target);
        panels.press (zones.getZoneTab (3));
        panels.press (zones.getPasteZoneButton());
        EXPECT_EQ (panels.notices.back(), "Paste / This zone is updated.");

        const auto& pasted = multiAt (panels.image->bank, target)->zones[3];
        // BlockHeader::slot is the one byte the paste rewrites: it holds the target's number, 11
        // or 12, not the source's 9.
        EXPECT_EQ (pasted.bytes[BlockHeader::slot], target);
        EXPECT_EQ (pasted.bytes[18], 77);

        // Every other byte must equal the source; ASSERT stops at the first mismatch so one bad
        // paste reports one line.
        for (size_t i = 0; i < ZoneBlock::size; ++i)
        {
            if (i == BlockHeader::slot)
                continue;

            ASSERT_EQ (pasted.bytes[i], source.bytes[i]) << target << " byte " << i;
        }
    }
}

TEST (ModePanels, PasteBeforeAnyCopyChangesNothing)
{
    Panels panels;
    panels.chooseMulti (panels.edit, 9);
    panels.press (panels.edit.getZonesTab());
    // The whole image is copied so memcmp can prove no byte changed anywhere, not just in the
    // shown zone.
    const auto before = *panels.image;

    panels.press (panels.edit.getZonesPage().getPasteZoneButton());
    // The request to copy first is the only notice, so no update notice followed.
    EXPECT_EQ (panels.notices, std::vector<juce::String> { "Paste / Please use 'Copy Zone' first." });
    EXPECT_EQ (std::memcmp (&before, panels.image.get(), sizeof (SettingsImage)), 0);
}

TEST (ModePanels, AKeyboardMultiChangeMovesThePlaySelectorWithoutAReport)
{
    Panels panels;
    panels.edit.setVisible (false);
    panels.play.setVisible (true);

    // The change comes from a second thread, so the panel shows it only once the message loop
    // runs; pumpMessagesUntil waits for that.
    std::thread input ([&] { panels.play.ChangMulti (20); });
    input.join();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return panels.play.getCurrentMulti() == 20; }));
    panels.deliver();

    // A change made this way moves the selector without calling multiSelected, so selections stays
    // empty.
    EXPECT_TRUE (panels.selections.empty());
    EXPECT_EQ (panels.play.getMultiSelector().getText(), expectedItem (*panels.image, 20));
    EXPECT_EQ (panels.play.getButtonsPage().isEditable(), false);

    // The user's own choice afterwards is reported again.
    auto& selector = panels.play.getMultiSelector();
    // A mouse press on the selector clears the suppression, so the next pick is reported again.
    selector.mouseDown (SyntheticMouse::at (selector, { 5.0f, 5.0f }));
    EXPECT_FALSE (panels.play.isMultiNotifySuppressed());
    panels.chooseMulti (panels.play, 30);
    EXPECT_EQ (panels.selections, std::vector<int> { 30 });
}

TEST (ModePanels, PlayModePagesStayReadOnlyOnEveryTab)
{
    Panels panels;
    panels.edit.setVisible (false);
    panels.play.setVisible (true);
    panels.chooseMulti (panels.play, 12);

    // Every tab is pressed in turn, ending on Global, and after each one all three pages stay
    // read-only with copy and paste hidden.
    for (auto* tab : { &panels.play.getButtonsTab(), &panels.play.getZonesTab(), &panels.play.getGlobalTab() })
    {
        panels.press (*tab);
        EXPECT_FALSE (panels.play.getButtonsPage().isEditable());
        EXPECT_FALSE (panels.play.getZonesPage().isEditable());
        EXPECT_FALSE (panels.play.getGlobalPage().isEditable());
        EXPECT_FALSE (panels.play.getZonesPage().getCopyZoneButton().isVisible());
        EXPECT_FALSE (panels.play.getZonesPage().getPasteZoneButton().isVisible());
    }
}

TEST (ModePanels, SurfaceControlsOpenTheirPages)
{
    Panels panels;
    panels.chooseMulti (panels.edit, 9);

    // deliver after each showControl runs what the call posted before the pages are checked.
    panels.edit.showControl (35, 0);    // "P3"
    panels.deliver();
    EXPECT_EQ (panels.edit.getShownPage(), &panels.edit.getButtonsPage());
    EXPECT_EQ (panels.edit.getButtonsPage().getSelectedButton(), 2);
    EXPECT_FALSE (panels.edit.getButtonsTab().dimText);
    // The hidden Play panel follows to its Buttons page through viewChanged.
    EXPECT_EQ (panels.play.getShownPage(), &panels.play.getButtonsPage());

    panels.edit.showControl (14, 5);    // knob 4; the key counts only for keys
    panels.deliver();
    auto& zones = panels.edit.getZonesPage();
    EXPECT_EQ (panels.edit.getShownPage(), &zones);
    EXPECT_EQ (zones.getCurrentPage(), 3);
    EXPECT_TRUE (zones.getPage3().isVisible());
    // The knob control selects index 3 in the knobs group of page 3, and Play turns to page 3 as
    // well.
    EXPECT_EQ (zones.getPage3().group (Page3Content::knobs).selector().getSelectedItemIndex(), 3);
    EXPECT_EQ (panels.play.getZonesPage().getCurrentPage(), 3);

    panels.edit.showControl (39, 39);   // the key C4
    panels.deliver();
    // A key control switches to page 4 and selects that key, index 39, in the key box.
    EXPECT_EQ (zones.getCurrentPage(), 4);
    EXPECT_EQ (zones.getPage4().keyBox().getSelectedItemIndex(), 39);
}

TEST (ModePanels, TheHiddenPanelFollowsTabZoneAndPage)
{
    Panels panels;
    panels.chooseMulti (panels.edit, 9);
    panels.press (panels.edit.getZonesTab());
    auto& zones = panels.edit.getZonesPage();
    panels.press (zones.getZoneTab (2));
    panels.press (zones.getPageButton (2));

    auto& mirrored = panels.play.getZonesPage();
    // Tab, zone and page chosen on Edit all reach Play, whose Zones tab is lit and whose page
    // stays read-only.
    EXPECT_EQ (panels.play.getShownPage(), &mirrored);
    EXPECT_EQ (mirrored.getCurrentZone(), 2);
    EXPECT_EQ (mirrored.getCurrentPage(), 2);
    EXPECT_FALSE (panels.play.getZonesTab().dimText);
    EXPECT_FALSE (mirrored.isEditable());
}

TEST (ModePanels, LookingAtEveryPageOfSeveralMultisEditsNothing)
{
    // Both modes run, since develop mode makes factory multis editable and so binds more writable
    // controls that a stray write could use.
    for (const bool developMode : { false, true })
    {
        Panels panels (developMode);
        const auto before = *panels.image;

        for (ModePanel* panel : { (ModePanel*) &panels.edit, (ModePanel*) &panels.play })
        {
            // One panel is visible at a time so the fixture's handlers treat the other as the
            // hidden one.
            panels.edit.setVisible (panel == &panels.edit);
            panels.play.setVisible (panel == &panels.play);

            // 0, 8 and 127 take the first multi, one shown editable earlier, and the last of the
            // 128.
            for (int multi : { 0, 8, 127 })
            {
                panels.chooseMulti (*panel, multi);

                for (auto* tab : { &panel->getGlobalTab(), &panel->getButtonsTab(), &panel->getZonesTab() })
                    panels.press (*tab);

                auto& zones = panel->getZonesPage();

                // All four zones and pages 1 to 4 of each are shown; binding and showing alone
                // must leave every image byte as it was.
                for (int zone = 0; zone < 4; ++zone)
                {
                    panels.press (zones.getZoneTab (zone));

                    for (int page = 1; page <= 4; ++page)
                        panels.press (zones.getPageButton (page));
                }
            }
        }

        EXPECT_EQ (std::memcmp (&before, panels.image.get(), sizeof (SettingsImage)), 0) << developMode;
    }
}
