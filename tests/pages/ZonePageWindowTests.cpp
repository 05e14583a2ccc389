/*
 * Drives zone pages 1 and 4 inside a real window through RealPointer and key presses sent to the
 * window's peer. The tests check both what the controls show and which bytes of the bound zone
 * changed. Both pages are children of one window and are bound to zone 0 of the first user multi.
 * show() writes any bytes a test wants stored, copies the record, binds both pages and makes only
 * the wanted one visible. changes() then lists every byte that differs from that copy, so each
 * test states the exact writes it expects.
 */
#include <gtest/gtest.h>

#include "RealPointer.h"
#include "PageWindowHost.h"
#include "ZonePageTesting.h"
#include "controls/CustomComboBoxItemList.h"
#include "pages/ItemNames.h"
#include "pages/Page1Content.h"
#include "pages/Page4Content.h"
#include "support/MemoryWriter.h"
#include "support/MessageLoop.h"

#include <array>
#include <cstring>

// The pages in a real window, driven by the framework's own pointer and
// keyboard: lists open on the press, fields take the focus and the typed keys.
using namespace ZonePageTesting;

namespace
{
    struct PageWindow : testing::Test
    {
        void SetUp() override
        {
            useEmbeddedTypeface();

            for (auto* page : std::initializer_list<juce::Component*> { &page1, &page4 })
            {
                // Added hidden; show() picks which page is visible.
                window.addChildComponent (*page);
                page->setBounds (PageWindowHost::pageX, PageWindowHost::pageY, pageWidth, pageHeight);
            }

            showAsWindow (window);
            // Every test reads and writes this record directly.
            zone = zoneOf (*image, firstUserMulti, 0);
        }

        void TearDown() override
        {
            // Released first, so no press is left held when the window leaves the desktop.
            pointer.release();
            window.removeFromDesktop();
        }

        void show (juce::Component& page, std::initializer_list<std::pair<size_t, int>> stored = {})
        {
            // Stored before the copy is taken, so these values form the starting state rather than
            // counting as changes.
            for (const auto& [offset, value] : stored)
                zone[offset] = (uint8_t) value;

            // The copy is taken before binding, so any write made while binding shows up in
            // changes().
            std::memcpy (before.data(), zone, before.size());
            page1.setZoneData (zone);
            page4.setZoneData (zone);
            page1.setVisible (&page == &page1);
            page4.setVisible (&page == &page4);
            // Delivered twice, so messages posted while the first batch is handled also arrive.
            ASSERT_TRUE (deliverPostedMessages());
            ASSERT_TRUE (deliverPostedMessages());
        }

        std::vector<Difference> changes() const    { return differences (before.data(), zone, before.size()); }

        void click (juce::Component& target, juce::Point<int> at)
        {
            pointer.moveTo (target, at);
            pointer.press (target, at);
            pointer.release();
        }

        void clickCentre (juce::Component& target)    { click (target, target.getLocalBounds().getCentre()); }

        // Opens the box's list with the pointer and clicks the row, scrolled into view.
        void chooseRow (CustomComboBox& box, int row)
        {
            clickCentre (box);
            ASSERT_TRUE (box.isListShown());

            auto& list = box.getItemList()->getListBox();
            // Without scrolling, a row below the visible part of the list would have no on-screen
            // position to click.
            list.scrollToEnsureRowIsOnscreen (row);
            // With true, getRowPosition gives the row's bounds relative to the list itself, the
            // component click() is handed.
            click (list, list.getRowPosition (row, true).getCentre());
            ASSERT_TRUE (deliverPostedMessages());
            ASSERT_TRUE (deliverPostedMessages());
        }

        void typeKeys (const juce::String& text)
        {
            auto* peer = window.getPeer();
            // Command-A selects the field's existing text first, so the typed characters replace
            // it rather than being added to it.
            peer->handleKeyPress (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));

            for (auto character : text)
                peer->handleKeyPress (juce::KeyPress ((int) character, juce::ModifierKeys(), character));
        }

        PageWindowHost window;
        RealPointer pointer { window };
        std::unique_ptr<SettingsImage> image = builtInImage();
        uint8_t* zone = nullptr;
        std::array<uint8_t, ZoneBlock::size> before {};
        WritesToMemory<Page1Content> page1;
        WritesToMemory<Page4Content> page4;
    };

    // Index 0 is key 0, matching the numbers the key boxes store.
    juce::String keyName (int key)     { return ItemNames::keyNames()[key]; }
}

//==============================================================================
TEST_F (PageWindow, KeyRangeRuleWithThePointer)
{
    // Low key 20 at byte 22 and high key 40 at byte 23.
    show (page1, { { 22, 20 }, { 23, 40 } });
    auto& low = *controlAt<CustomComboBox> (page1, Page1At::keyLow);
    auto& high = *controlAt<CustomComboBox> (page1, Page1At::keyHigh);

    // A low key above the high key moves to the high key.
    chooseRow (low, 50);
    // Row 50 lies above the high key 40, so the low key is stored as 40, and byte 22 is the only
    // byte written.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return low.getText() == keyName (40); }));
    EXPECT_EQ (changes(), (std::vector<Difference> { { 22, 20, 40 } }));

    // A high key below the low key is undone.
    zone[22] = 20;
    // Byte 22 is put back by hand and show() takes a fresh copy, so the next check starts again
    // from low 20 and high 40.
    show (page1);
    // Row 10 lies below the low key 20; the box returns to 40 with its list closed, and nothing is
    // stored.
    chooseRow (high, 10);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return high.getText() == keyName (40) && ! high.isListShown(); }));
    EXPECT_EQ (changes(), std::vector<Difference>());

    // Row 70 is above the low key, so it is stored as chosen.
    chooseRow (high, 70);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return zone[23] == 70; }));
    EXPECT_EQ (high.getText(), keyName (70));
}

TEST_F (PageWindow, StateLightsWithThePointer)
{
    show (page1);
    auto light = [&] (int i) -> juce::DrawableButton& { return *controlAt<juce::DrawableButton> (page1, Page1At::lights[i]); };

    clickCentre (light (1));
    // The second light stores 1 in byte 21, and only that light shows the lit art.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return zone[21] == 1; }));
    EXPECT_FALSE (isLitArt (light (0)));
    EXPECT_TRUE (isLitArt (light (1)));
    EXPECT_FALSE (isLitArt (light (2)));

    // Page 2 turned the zone off meanwhile: page 1 shows it when shown again.
    page1.setVisible (false);
    // Written while the page is hidden, so only becoming visible again can update the lights.
    zone[21] = 0;
    page1.setVisible (true);
    EXPECT_TRUE (isLitArt (light (0)));
    EXPECT_FALSE (isLitArt (light (1)));

    // Disabled, the lights take no press.
    page1.setEnabled (false);
    clickCentre (light (2));
    // Pumped so any change the press might post would have arrived before the check.
    pumpMessages (30);
    EXPECT_EQ (zone[21], 0);
    EXPECT_TRUE (isLitArt (light (0)));
}

TEST_F (PageWindow, TypedVelocitiesAreLimitedWhenTheFocusLeaves)
{
    // Minimum 10 at byte 24 and maximum 100 at byte 25.
    show (page1, { { 24, 10 }, { 25, 100 } });
    auto& minimum = *controlAt<NumTextEditor> (page1, Page1At::velocityMin);
    auto& bendUp = *controlAt<NumTextEditor> (page1, Page1At::bendUp);

    clickCentre (minimum);
    ASSERT_TRUE (minimum.hasKeyboardFocus (true));
    typeKeys ("120");
    click (page1, Page1At::background);
    // The typed 120 is above the maximum 100, so 100 is stored and shown once the click on the
    // background takes the focus away.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return zone[24] == 100 && minimum.getText() == "100"; }));

    clickCentre (bendUp);
    typeKeys ("20");
    pointer.moveTo (page1, Page1At::background);     // leaving the field stores it too
    // The typed 20 is stored as 12 in byte 27, which held 2.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return zone[27] == 12; }));
    EXPECT_EQ (changes(), (std::vector<Difference> { { 24, 10, 100 }, { 27, 2, 12 } }));
}

TEST_F (PageWindow, DisabledPage1TakesNoPointerOrKey)
{
    show (page1);
    page1.setEnabled (false);

    // Every control point of the page except the third light. Each one is clicked and typed into.
    // The pointer then leaves, and a click on the background takes the focus, which would commit a
    // field.
    for (auto at : { Page1At::keyLow, Page1At::keyHigh, Page1At::program, Page1At::velocityMin, Page1At::velocityMax,
                     Page1At::bankMsb, Page1At::bankLsb, Page1At::bendUp, Page1At::channel, Page1At::bendDown,
                     Page1At::destination, Page1At::transposition, Page1At::lights[0], Page1At::lights[1] })
    {
        click (page1, at);
        typeKeys ("9");
        pointer.moveTo (page1, Page1At::background);
        click (page1, Page1At::background);
    }

    pumpMessages (30);
    EXPECT_EQ (changes(), std::vector<Difference>());

    // Only direct children of the page are checked for an open list.
    for (auto* child : page1.getChildren())
    {
        if (auto* box = dynamic_cast<CustomComboBox*> (child))
        {
            EXPECT_FALSE (box->isListShown());
        }
    }
}

//==============================================================================
TEST_F (PageWindow, ChordEditorWithThePointerAndTheKeyboard)
{
    // Byte 547 is the velocity of note 2 of key 0, set to 100 so that choosing "NONE" below must
    // visibly reset it to 64.
    show (page4, { { 547, 100 } });
    auto& mode = *controlAt<CustomComboBox> (page4, Page4At::modeBox);

    chooseRow (mode, 1);
    // Row 1 of the mode box stores 1 in byte 416 and shows the chord editor, the page's first
    // child.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return zone[416] == 1 && page4.getChildComponent (0)->isVisible(); }));

    // "NONE" for note 2 stores 0 and velocity 64 and hides the velocity.
    auto& note2 = *controlAt<ChordComboBox> (page4, Page4At::note (1));
    auto& velocity2 = *controlAt<NumTextEditor> (page4, Page4At::velocity (1));
    chooseRow (note2, 0);
    // Note byte 546 becomes 0 and velocity byte 547 becomes 64, as changes() confirms at the end.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return zone[546] == 0; }));
    EXPECT_EQ (zone[547], 64);
    EXPECT_FALSE (velocity2.isVisible());

    // Velocity 0 typed stores 1.
    auto& velocity1 = *controlAt<NumTextEditor> (page4, Page4At::velocity (0));
    clickCentre (velocity1);
    ASSERT_TRUE (velocity1.hasKeyboardFocus (true));
    typeKeys ("0");
    click (page4, Page4At::background);
    // The typed 0 is stored as 1 in byte 545, note 1's velocity, and the field then shows 1.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return zone[545] == 1 && velocity1.getText() == "1"; }));

    // A click on the chord editor's background commits a field as well.
    auto& velocity3 = *controlAt<NumTextEditor> (page4, Page4At::velocity (2));
    clickCentre (velocity3);
    typeKeys ("99");
    // A point away from the chord editor's fields, so the click only takes the focus.
    click (page4, { 700, 280 });
    EXPECT_TRUE (pumpMessagesUntil ([&] { return zone[549] == 99; }));

    // Five bytes in offset order: the mode, note 1's velocity, note 2's note and velocity, and
    // note 3's velocity.
    EXPECT_EQ (changes(), (std::vector<Difference> { { 416, 0, 1 }, { 545, 64, 1 }, { 546, 64, 0 },
                                                     { 547, 100, 64 }, { 549, 64, 99 } }));
}

TEST_F (PageWindow, ReadOnlyPage4BrowsesKeysAndTakesNothingElse)
{
    // Key 5 is stored in chord mode before the page turns read-only.
    show (page4, { { 416 + 5, 1 } });
    page4.setEditable (false);
    auto& key = *controlAt<CustomComboBox> (page4, Page4At::keyBox);
    auto& mode = *controlAt<CustomComboBox> (page4, Page4At::modeBox);

    // Choosing a key still works while read-only; it only changes which key is shown.
    chooseRow (key, 5);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return mode.getText() == "Chord" && page4.getChildComponent (0)->isVisible(); }));

    // The mode box takes no press, so its list stays closed.
    clickCentre (mode);
    EXPECT_FALSE (mode.isListShown());

    // Notes 1 to 3 and their velocities are clicked and typed into, with the focus taken away
    // after each.
    for (int n = 0; n < 3; ++n)
    {
        click (page4, Page4At::note (n));
        click (page4, Page4At::velocity (n));
        typeKeys ("7");
        pointer.moveTo (page4, Page4At::background);
        click (page4, Page4At::background);
    }

    pumpMessages (30);
    // No byte of the zone changes.
    EXPECT_EQ (changes(), std::vector<Difference>());
}
