/*
 * Exercises the Global and Buttons pages inside a real desktop window, moving and pressing a
 * RealPointer so mouse events take the route a user's would. The PagesWindowTest fixture owns a
 * built-in settings image, hosts both pages as hidden children of a grey window and shows one page
 * at a time. Its helpers click, open a box and pick a row, or send keys through the window's peer,
 * each followed by delivery of posted messages. Tests check that each choice writes its byte and,
 * through sameImage, that read-only pages and hovering leave the image as it was.
 */
#include <gtest/gtest.h>

#include "RealPointer.h"
#include "TestHost.h"
#include "controls/CustomComboBoxItemList.h"
#include "pages/ButtonContent.h"
#include "pages/GlobalContent.h"
#include "resources/EmbeddedResources.h"
#include "store/SettingsFiles.h"
#include "support/MemoryWriter.h"
#include "support/MessageLoop.h"
#include "support/SettingsImages.h"

#include <cstring>
#include <memory>

// The pages in a real window, driven with the framework's own pointer: the
// choices a user makes with the mouse reach the image, and nothing a user
// does on a read-only page does.
namespace
{
    using TestImages::builtInImage;
    using TestImages::sameImage;

    struct GreyWindow : TestHost
    {
        GreyWindow() : TestHost (1280, 680) {}
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
    };

    struct PagesWindowTest : testing::Test
    {
        void SetUp() override
        {
            juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (
                juce::Typeface::createSystemTypefaceFor (BinaryData::CantarellRegular_otf,
                                                         (size_t) BinaryData::CantarellRegular_otfSize));

            // Both pages share one area; addChildComponent keeps them hidden until show makes one
            // of them visible.
            for (juce::Component* page : { (juce::Component*) &global, (juce::Component*) &buttons })
            {
                page->setBounds (160, 60, 1120, 310);
                window.addChildComponent (page);
            }

            // Only the Global page is bound here; the Buttons page gets its multi in showMulti.
            global.setGlobalData (&image->global);
            showAsWindow (window);
        }

        // The pointer is released first so no held button remains when the window leaves the
        // desktop.
        void TearDown() override { pointer.release(); window.removeFromDesktop(); }

        void show (juce::Component& page)
        {
            // Hiding the other page keeps clicks and keys from reaching it where the two pages
            // overlap.
            global.setVisible (&page == &global);
            buttons.setVisible (&page == &buttons);
            ASSERT_TRUE (deliverPostedMessages());
        }

        void showMulti (int index)
        {
            // multi must be set here before any buttonByte call, which reads through it.
            multi = multiAt (image->bank, index);
            buttons.setMultiData (multi);
            show (buttons);
        }

        void click (juce::Component& c, juce::Point<int> at)
        {
            // Moving before pressing gives the component its enter and move events, as a real
            // click would.
            pointer.moveTo (c, at);
            pointer.press (c, at);
            pointer.release();
            ASSERT_TRUE (deliverPostedMessages());
        }

        void click (juce::Component& c)     { click (c, c.getLocalBounds().getCentre()); }

        // Opens the box's list with the pointer and clicks the row as it shows.
        void chooseRow (CustomComboBox& box, int row)
        {
            click (box);
            ASSERT_TRUE (box.isListShown());
            auto& list = box.getItemList()->getListBox();
            // A long list such as the 128 system IDs may not show the wanted row, so it is
            // scrolled into view first; true makes getRowPosition relative to the list box.
            list.scrollToEnsureRowIsOnscreen (row);
            click (list, list.getRowPosition (row, true).getCentre());
            EXPECT_FALSE (box.isListShown());
        }

        void pressKeys()
        {
            // Keys go in through the window's peer so they reach whichever component has focus, as
            // typed keys would.
            for (int key : { juce::KeyPress::spaceKey, juce::KeyPress::returnKey, juce::KeyPress::upKey,
                             juce::KeyPress::downKey, juce::KeyPress::tabKey, (int) '5' })
                window.getPeer()->handleKeyPress (juce::KeyPress (key));

            ASSERT_TRUE (deliverPostedMessages());
        }

        // Indexes the raw bytes of the multi bound by showMulti; with no call to showMulti, multi
        // is still null.
        uint8_t& buttonByte (size_t offset)   { return multiBytes (multi)[offset]; }

        // Declared first, so it is destroyed last, after the pages bound to it.
        std::unique_ptr<SettingsImage> image = builtInImage();
        MultiBlock* multi = nullptr;
        GreyWindow window;
        WritesToMemory<GlobalContent> global;
        WritesToMemory<ButtonContent> buttons;
        // The pointer is tied to window, so it is declared after it.
        RealPointer pointer { window };
    };
}

TEST_F (PagesWindowTest, GlobalChoicesMadeWithThePointerStoreTheirBytes)
{
    show (global);

    // Row 5 of the velocity list is Hard2, stored as its index 5 in byte 16.
    chooseRow (global.settingBox (GlobalContent::velocityMap), 5);
    EXPECT_EQ (image->global.bytes[16], 5);
    EXPECT_EQ (global.settingBox (GlobalContent::velocityMap).getText(), "Hard2");

    // Row 24 of the -36 to 36 list is -12; transposition stores value plus 64, so byte 17 gets 52.
    chooseRow (global.settingBox (GlobalContent::transposition), 24);
    EXPECT_EQ (image->global.bytes[17], 52);

    chooseRow (global.settingBox (GlobalContent::autoPowerOff), 0);
    EXPECT_EQ (image->global.bytes[20], 0);

    // Row 100 is far down the list, so chooseRow scrolls to it before clicking.
    chooseRow (global.settingBox (GlobalContent::systemId), 100);
    EXPECT_EQ (image->global.bytes[18], 100);

    auto expected = builtInImage();
    expected->global.bytes[16] = 5;
    expected->global.bytes[17] = 52;
    expected->global.bytes[20] = 0;
    expected->global.bytes[18] = 100;
    // sameImage confirms these four bytes are the only differences from the built-in image.
    EXPECT_TRUE (sameImage (*image, *expected));
}

TEST_F (PagesWindowTest, AReadOnlyGlobalPageTakesNoPointerOrKey)
{
    show (global);
    global.setEditable (false);
    // A full copy of the image, to compare with after every attempted edit.
    const auto before = std::make_unique<SettingsImage> (*image);

    for (int r = 0; r < GlobalContent::rowCount; ++r)
    {
        auto& box = global.settingBox ((GlobalContent::Row) r);
        click (box);
        EXPECT_FALSE (box.isListShown());
        pressKeys();
        // Moving to the window's corner ends hover on the box before the next row is tried.
        pointer.moveTo (window, { 5, 5 });
    }

    // A click on an empty part of the page must not write either.
    click (global, { 600, 150 });
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_TRUE (sameImage (*image, *before));
}

TEST_F (PagesWindowTest, ButtonChoicesMadeWithThePointerStoreTheirBytes)
{
    showMulti (9);
    // The zone byte is set by hand before updateContent so the page reads it; the expected image
    // repeats it below.
    multi->zones[1].bytes[21] = 2;
    buttons.updateContent();

    // "P2": Multi X, then the fifth multi.
    click (buttons.buttonSelector (1));
    EXPECT_EQ (buttons.getSelectedButton(), 1);
    click (buttons.getFunctionList().itemButton (0));
    // Button b keeps its function at byte 64 + 2b and its parameter at 65 + 2b, so P2 uses 66 and
    // 67; item 0 is Multi X, stored as 0.
    EXPECT_EQ (buttonByte (66), 0);
    ASSERT_TRUE (buttons.getMultiChoice().isShowing());
    // Row 4 is the fifth multi, stored as 4 in byte 67.
    chooseRow (buttons.getMultiChoice(), 4);
    EXPECT_EQ (buttonByte (67), 4);

    // "P4": a virtual switch.
    click (buttons.buttonSelector (3));
    // Item 7 is stored as 7 in byte 70, P4's function byte, and row 2 of the switch box as 2 in
    // byte 71.
    click (buttons.getFunctionList().itemButton (7));
    EXPECT_EQ (buttonByte (70), 7);
    chooseRow (buttons.getSwitchChoice(), 2);
    EXPECT_EQ (buttonByte (71), 2);

    // "+": zones 1 and 2 can be switched, zones 3 and 4 are off.
    click (buttons.buttonSelector (5));
    click (buttons.getFunctionList().itemButton (8));
    EXPECT_EQ (buttonByte (74), 8);
    ASSERT_TRUE (buttons.zoneToggle (1).isShowing());
    // Byte 75 holds bit z for zone z + 1: zone 2 sets bit 1, giving 2; zone 3 is off, so its click
    // leaves 2; zone 1 adds bit 0, giving 3.
    click (buttons.zoneToggle (1), { 12, 12 });
    EXPECT_EQ (buttonByte (75), 2);
    click (buttons.zoneToggle (2), { 12, 12 });
    EXPECT_EQ (buttonByte (75), 2);
    click (buttons.zoneToggle (0), { 12, 12 });
    EXPECT_EQ (buttonByte (75), 3);

    // selectButton (-1) finds the button the pointer holds down.
    pointer.moveTo (buttons.buttonSelector (2), { 20, 12 });
    pointer.press (buttons.buttonSelector (2), { 20, 12 });
    // The pointer is still held on the third selector when selectButton runs and is released only
    // afterwards.
    buttons.selectButton (-1);
    EXPECT_EQ (buttons.getSelectedButton(), 2);
    pointer.release();

    auto expected = builtInImage();
    auto* expectedMulti = multiBytes (multiAt (expected->bank, 9));
    // This raw offset reaches through the multi's bytes the same zone byte set earlier through
    // multi->zones[1].
    expectedMulti[128 + 1952 + 21] = 2;
    // The six bytes chosen above, in offset order 66, 67, 70, 71, 74 and 75.
    const uint8_t chosen[] = { 0, 4, 7, 2, 8, 3 };
    expectedMulti[66] = chosen[0];
    expectedMulti[67] = chosen[1];
    expectedMulti[70] = chosen[2];
    expectedMulti[71] = chosen[3];
    expectedMulti[74] = chosen[4];
    expectedMulti[75] = chosen[5];
    EXPECT_TRUE (sameImage (*image, *expected));
}

// Hovering over the zone toggles changes their look, never the mask.
TEST_F (PagesWindowTest, HoveringOverZoneTogglesWritesNothing)
{
    showMulti (9);
    for (int z = 0; z < 4; ++z)
        multi->zones[z].bytes[21] = 1;
    // The first button, bytes 64 and 65, is given function 8 and a mask of 0x35, which has bits 0,
    // 2, 4 and 5 set.
    buttonByte (64) = 8;
    buttonByte (65) = 0x35;
    buttons.updateContent();
    const auto before = std::make_unique<SettingsImage> (*image);

    for (int z = 0; z < 4; ++z)
    {
        // Each toggle is entered at x 10 and crossed to x 60, giving enter and move events with no
        // press.
        pointer.moveTo (buttons.zoneToggle (z), { 10, 12 });
        pointer.moveTo (buttons.zoneToggle (z), { 60, 12 });
    }

    pointer.moveTo (window, { 5, 5 });
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_TRUE (sameImage (*image, *before));

    // The user's click stores the mask the toggles show.
    click (buttons.zoneToggle (1), { 12, 12 });
    // The toggles show bits 0 and 2 of 0x35; clicking zone 2's toggle adds bit 1, and the stored
    // 0x07 keeps neither bit 4 nor bit 5.
    EXPECT_EQ (buttonByte (65), 0x07);
}

TEST_F (PagesWindowTest, AReadOnlyButtonsPageIsBrowsedButNeverEdited)
{
    showMulti (1);
    buttons.setEditable (false);
    buttons.updateContent();
    const auto before = std::make_unique<SettingsImage> (*image);
    // The function each of multi 1's six buttons must show, in selector order.
    const char* functions[] = { "Multi X", "Mute / Activate a Zone", "Programmable Button", "MIDI Panic", "Transposition -", "Transposition +" };

    for (int b = 0; b < 6; ++b)
    {
        click (buttons.buttonSelector (b));
        EXPECT_EQ (buttons.getSelectedButton(), b);
        auto& list = buttons.getFunctionList();
        // checkedItem is the function stored for the button, so its text must match that button's
        // name.
        EXPECT_EQ (list.itemButton (list.checkedItem()).getText(), functions[b]);

        for (int f = 0; f < list.getNumItems(); ++f)
            click (list.itemButton (f));

        for (auto* box : { &buttons.getMultiChoice(), &buttons.getSwitchChoice() })
        {
            // The multi and switch boxes only show for functions that use them, so only shown
            // boxes are tried.
            if (box->isShowing())
            {
                click (*box);
                EXPECT_FALSE (box->isListShown());
            }
        }

        for (int z = 0; z < 4; ++z)
            if (buttons.zoneToggle (z).isShowing())
                click (buttons.zoneToggle (z), { 12, 12 });

        // The header, the keys and an empty spot of the page are tried as well before the next
        // button.
        click (buttons.getFunctionHeader());
        pressKeys();
        click (buttons, { 1000, 100 });
    }

    EXPECT_TRUE (sameImage (*image, *before));
}
