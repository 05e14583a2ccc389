/*
 * Tests the page that edits a multi's six programmable buttons: a selector per button, a list of
 * ten functions, and one parameter control picked by the function (a multi box, a switch box or
 * four zone toggles). ButtonsPage binds the page to one multi of an image of its own and exposes
 * the stored bytes by reference, so a test can plant values before a refresh and read back what a
 * click wrote. Each action is followed by deliverPostedMessages so posted updates land before the
 * check. Many tests compare the whole image with a copy to prove that showing never writes.
 */
#include <gtest/gtest.h>

#include "pages/ButtonContent.h"
#include "pages/ProgrammableButtons.h"
#include "resources/EmbeddedResources.h"
#include "store/SettingsFiles.h"
#include "support/MemoryWriter.h"
#include "support/MessageLoop.h"
#include "support/SettingsImages.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
    using TestImages::builtInImage;
    using TestImages::sameImage;
    // Zero-based index into the bank.
    constexpr int buttonsMulti = 9;      // multi 10, a user multi
    // Offset within each zone's bytes that the page reads as the zone's state; 0 disables that
    // zone's toggle, 1 and 2 leave it usable.
    constexpr size_t stateByte = 21;

    // The page on one multi of an image of its own.
    struct ButtonsPage
    {
        explicit ButtonsPage (int multi = buttonsMulti) { show (multi); }

        void show (int multi)
        {
            // The page gets a pointer into this test's own image, so its writes land in the bytes
            // the accessors below read.
            shown = multiAt (image->bank, multi);
            page.setMultiData (shown);
            EXPECT_TRUE (deliverPostedMessages());
        }

        // By reference, so a test can plant a stored value before updateContent and see what a
        // choice wrote.
        uint8_t& function (int button)   { return multiBytes (shown)[ProgrammableButtons::buttons[(size_t) button].functionOffset]; }
        uint8_t& parameter (int button)  { return multiBytes (shown)[ProgrammableButtons::buttons[(size_t) button].parameterOffset]; }
        uint8_t& zoneState (int zone)    { return shown->zones[zone].bytes[stateByte]; }

        void select (int button)
        {
            page.selectButton (button);
            ASSERT_TRUE (deliverPostedMessages());
        }

        // Clicks a function tile as the pointer does.
        void chooseFunction (int function)
        {
            page.getFunctionList().itemButton (function).triggerClick();
            ASSERT_TRUE (deliverPostedMessages());
        }

        void chooseRow (CustomComboBox& box, int row)
        {
            // Calls the box's row handler directly, as a chosen row does, without opening a popup.
            box.rowChosen (row);
            ASSERT_TRUE (deliverPostedMessages());
        }

        void clickToggle (int zone)
        {
            page.zoneToggle (zone).triggerClick();
            ASSERT_TRUE (deliverPostedMessages());
        }

        std::vector<bool> togglesShown()
        {
            std::vector<bool> shownToggles;
            for (int z = 0; z < ButtonContent::zoneCount; ++z)
                shownToggles.push_back (page.zoneToggle (z).isVisible());
            return shownToggles;
        }

        std::vector<bool> togglesEnabled()
        {
            std::vector<bool> enabled;
            for (int z = 0; z < ButtonContent::zoneCount; ++z)
                enabled.push_back (page.zoneToggle (z).isEnabled());
            return enabled;
        }

        std::vector<bool> togglesOn()
        {
            std::vector<bool> on;
            for (int z = 0; z < ButtonContent::zoneCount; ++z)
                on.push_back (page.zoneToggle (z).getToggleState());
            return on;
        }

        juce::String checkedFunction()
        {
            const int item = page.getFunctionList().checkedItem();
            // Empty when the list checks nothing, as for a stored function beyond the ten.
            return item < 0 ? juce::String() : page.getFunctionList().itemButton (item).getText();
        }

        // Which parameter control shows: "multi", "switch", "zones" or "".
        std::string parameterShown()
        {
            std::string shownControl;
            if (page.getMultiChoice().isVisible())  shownControl += "multi";
            if (page.getSwitchChoice().isVisible()) shownControl += "switch";
            // Toggle 0 stands for all four; two visible controls would show as a joined word and
            // fail a comparison.
            if (page.zoneToggle (0).isVisible())    shownControl += "zones";
            return shownControl;
        }

        // Built fresh for each ButtonsPage, so edits never leak between tests.
        std::unique_ptr<SettingsImage> image = builtInImage();
        MultiBlock* shown = nullptr;
        WritesToMemory<ButtonContent> page;
    };

}

TEST (ButtonContent, ShowsTheSixButtonsAndTheTenFunctionsAsWritten)
{
    WritesToMemory<ButtonContent> page;
    const char* texts[] = { "P1", "P2", "P3", "P4", "-", "+" };
    const juce::Rectangle<int> places[] = { { 100, 26, 44, 24 }, { 180, 26, 44, 24 }, { 100, 76, 44, 24 },
                                            { 180, 76, 44, 24 }, { 100, 126, 44, 24 }, { 180, 126, 44, 24 } };

    for (int b = 0; b < 6; ++b)
    {
        EXPECT_EQ (page.buttonSelector (b).getText(), texts[b]);
        EXPECT_EQ (page.buttonSelector (b).getBounds(), places[b]);
    }

    const char* functions[] = { "Multi X", "Multi +", "Multi -", "Transposition +", "Transposition -",
                                "MMC Play", "MMC Stop", "Programmable Button", "Mute / Activate a Zone", "MIDI Panic" };
    auto& list = page.getFunctionList();
    ASSERT_EQ (list.getNumItems(), 10);
    EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (280, 48, 200, 240));

    for (int f = 0; f < 10; ++f)
    {
        EXPECT_EQ (list.itemButton (f).getText(), functions[f]);
        EXPECT_EQ (list.itemButton (f).getBounds(), juce::Rectangle<int> (0, 24 * f, 200, 24));
    }

    EXPECT_EQ (page.getFunctionHeader().getText(), "Function");
    EXPECT_TRUE (page.getFunctionHeader().isReadOnly());

    auto& multis = page.getMultiChoice();
    ASSERT_EQ (multis.getNumItems(), 128);
    EXPECT_EQ (multis.getItemText (0), "Multi 1");
    EXPECT_EQ (multis.getItemId (127), 128);
    EXPECT_EQ (multis.getItemText (127), "Multi 128");
    auto& switches = page.getSwitchChoice();
    ASSERT_EQ (switches.getNumItems(), 9);
    EXPECT_EQ (switches.getItemText (0), "Virtual Switch 1");
    EXPECT_EQ (switches.getItemText (8), "Virtual Switch 9");

    for (int z = 0; z < 4; ++z)
    {
        EXPECT_EQ (page.zoneToggle (z).getButtonText(), "Zone " + juce::String (z + 1));
        EXPECT_EQ (page.zoneToggle (z).getBounds(), juce::Rectangle<int> (500 + 100 * z, 240, 100, 24));
    }
}

TEST (ButtonContent, UserMultiOpensOnP1WithItsFunction)
{
    ButtonsPage p;
    EXPECT_EQ (p.page.getSelectedButton(), 0);
    EXPECT_FALSE (p.page.buttonSelector (0).dimText);
    EXPECT_TRUE (p.page.buttonSelector (1).dimText);
    // This multi's P1 stores Multi -, which shows no parameter control.
    EXPECT_EQ (p.checkedFunction(), "Multi -");
    EXPECT_EQ (p.parameterShown(), "");

    p.select (2);
    EXPECT_EQ (p.checkedFunction(), "MMC Play");
    EXPECT_TRUE (p.page.buttonSelector (0).dimText);
    EXPECT_FALSE (p.page.buttonSelector (2).dimText);

    // A refresh opens on "P1" again.
    p.page.updateContent();
    EXPECT_EQ (p.page.getSelectedButton(), 0);
    // Opening and refreshing leave the image byte for byte as built.
    EXPECT_TRUE (sameImage (*p.image, *builtInImage()));
}

TEST (ButtonContent, MultiXShowsTheMultiBoxAndItsChoiceStoresTheIndex)
{
    ButtonsPage p;
    p.select (1);
    p.chooseFunction (0);
    // Index 0 is Multi X; the box starts at Multi 1, so P2's parameter byte holds 0.
    EXPECT_EQ (p.function (1), 0);
    EXPECT_EQ (p.parameterShown(), "multi");
    EXPECT_EQ (p.page.getMultiChoice().getText(), "Multi 1");

    p.chooseRow (p.page.getMultiChoice(), 4);
    EXPECT_EQ (p.parameter (1), 4);
    // Row 4 stores 4; byte 67 of the multi is P2's parameter, pinning the raw offset.
    EXPECT_EQ (multiBytes (p.shown)[67], 4);
}

TEST (ButtonContent, ZoneMaskShowsTogglesOnlyZonesThatAreNotOffCanChange)
{
    ButtonsPage p;
    // Zones 1 and 2 are active, 3 and 4 off, so only the first two toggles may edit.
    p.zoneState (0) = 2;
    p.zoneState (1) = 2;
    p.zoneState (2) = 0;
    p.zoneState (3) = 0;
    p.page.updateContent();

    p.select (5);
    p.chooseFunction (8);
    EXPECT_EQ (p.function (5), 8);
    EXPECT_EQ (p.parameterShown(), "zones");
    EXPECT_EQ (p.togglesEnabled(), (std::vector<bool> { true, true, false, false }));
    EXPECT_EQ (p.togglesOn(), (std::vector<bool> { false, false, false, false }));

    // A disabled toggle ignores the click; the mask stays 0.
    p.clickToggle (2);   // disabled: nothing
    EXPECT_EQ (p.parameter (5), 0);

    // Each toggle flips its own bit: zone 2 sets bit 1 (2), zone 1 adds bit 0 (3), zone 2 again
    // clears bit 1 (1); byte 75 is the "+" button's parameter.
    p.clickToggle (1);
    EXPECT_EQ (multiBytes (p.shown)[75], 2);
    p.clickToggle (0);
    EXPECT_EQ (p.parameter (5), 3);
    p.clickToggle (1);
    EXPECT_EQ (p.parameter (5), 1);
}

TEST (ButtonContent, ProgrammableButtonShowsTheSwitchBox)
{
    ButtonsPage p;
    p.select (3);
    p.chooseFunction (7);
    EXPECT_EQ (p.parameterShown(), "switch");
    EXPECT_EQ (p.page.getSwitchChoice().getText(), "Virtual Switch 1");

    p.chooseRow (p.page.getSwitchChoice(), 2);
    EXPECT_EQ (p.parameter (3), 2);

    // Functions without a parameter hide the box and keep the byte.
    p.chooseFunction (9);
    EXPECT_EQ (p.function (3), 9);
    EXPECT_EQ (p.parameterShown(), "");
    EXPECT_EQ (p.parameter (3), 2);
}

//==============================================================================
// Stored (function, parameter) bytes of "P1" and what the page shows for them.
struct ButtonShownCase
{
    const char* name;
    uint8_t function;
    uint8_t parameter;
    const char* checked;
    const char* control;
    const char* shown;
};

class ButtonShown : public testing::TestWithParam<ButtonShownCase> {};

TEST_P (ButtonShown, ShowsTheFunctionAndItsParameterAndWritesNothing)
{
    const auto& c = GetParam();
    ButtonsPage p;
    // Only P1's bytes are planted; the page opens on P1, so updateContent shows them.
    p.function (0) = c.function;
    p.parameter (0) = c.parameter;
    const auto before = std::make_unique<SettingsImage> (*p.image);

    p.page.updateContent();
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (p.checkedFunction(), c.checked);
    EXPECT_EQ (p.parameterShown(), c.control);

    if (p.page.getMultiChoice().isVisible())
    {
        EXPECT_EQ (p.page.getMultiChoice().getText(), c.shown);
    }

    if (p.page.getSwitchChoice().isVisible())
    {
        EXPECT_EQ (p.page.getSwitchChoice().getText(), c.shown);
    }

    // Looking at other buttons and back again writes nothing either.
    p.select (1);
    p.select (0);
    p.page.setEditable (false);
    p.page.setEditable (true);
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_TRUE (sameImage (*p.image, *before)) << "showing the button wrote a byte";
}

// Multi 0 to 127 and switch 0 to 8 name an item; beyond that the box shows but selects nothing,
// and functions 10 and 255 check no item and show no control.
INSTANTIATE_TEST_SUITE_P (Cases, ButtonShown, testing::Values (
    ButtonShownCase { "FirstMulti",       0,   0, "Multi X",             "multi",  "Multi 1" },
    ButtonShownCase { "LastMulti",        0, 127, "Multi X",             "multi",  "Multi 128" },
    ButtonShownCase { "Multi128",         0, 128, "Multi X",             "multi",  "" },
    ButtonShownCase { "Multi255",         0, 255, "Multi X",             "multi",  "" },
    ButtonShownCase { "FirstSwitch",      7,   0, "Programmable Button", "switch", "Virtual Switch 1" },
    ButtonShownCase { "LastSwitch",       7,   8, "Programmable Button", "switch", "Virtual Switch 9" },
    ButtonShownCase { "Switch9",          7,   9, "Programmable Button", "switch", "" },
    ButtonShownCase { "ZoneMask",         8,   5, "Mute / Activate a Zone", "zones", "" },
    ButtonShownCase { "Panic",            9,  77, "MIDI Panic",          "",       "" },
    ButtonShownCase { "Function10",      10,   3, "",                    "",       "" },
    ButtonShownCase { "Function255",    255,   3, "",                    "",       "" }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (ButtonContent, ZoneTogglesShowTheBitsOfTheMask)
{
    ButtonsPage p;
    p.function (0) = 8;
    // 0x0a has bits 1 and 3 set, so zones 2 and 4 show on; every state is 1, so all four may
    // change.
    p.parameter (0) = 0x0a;
    for (int z = 0; z < 4; ++z)
        p.zoneState (z) = 1;

    p.page.updateContent();
    EXPECT_EQ (p.togglesOn(), (std::vector<bool> { false, true, false, true }));
    EXPECT_EQ (p.togglesEnabled(), (std::vector<bool> { true, true, true, true }));
}

TEST (ButtonContent, AnOutOfRangeParameterIsRewrittenOnlyByTheUsersChoice)
{
    ButtonsPage p;
    p.function (0) = 0;
    p.parameter (0) = 200;
    p.page.updateContent();
    // Handing over the same multi again must not replace the stored 200 with a row the box can
    // show.
    p.page.setMultiData (p.shown);
    ASSERT_TRUE (deliverPostedMessages());
    // -1 means no row: 200 names no multi.
    EXPECT_EQ (p.page.getMultiChoice().getSelectedItemIndex(), -1);
    EXPECT_EQ (p.parameter (0), 200);

    // Another function reads the same byte: still out of range, still kept.
    p.chooseFunction (7);
    // Multi X and Programmable Button share the parameter byte, so the switch box reads 200 too.
    EXPECT_EQ (p.page.getSwitchChoice().getSelectedItemIndex(), -1);
    EXPECT_EQ (p.parameter (0), 200);

    p.chooseRow (p.page.getSwitchChoice(), 8);
    // Only a row the user picks rewrites the byte.
    EXPECT_EQ (p.parameter (0), 8);
}

// A function change shows the parameter byte as it is now, not a value a
// control showed before.
TEST (ButtonContent, TheParameterControlThatAppearsShowsTheCurrentByte)
{
    ButtonsPage p;
    p.function (0) = 7;
    p.parameter (0) = 3;
    p.function (1) = 0;
    p.parameter (1) = 10;
    p.page.updateContent();
    // Stored switch index 3 is shown as Virtual Switch 4.
    EXPECT_EQ (p.page.getSwitchChoice().getText(), "Virtual Switch 4");

    p.chooseRow (p.page.getSwitchChoice(), 5);
    ASSERT_EQ (p.parameter (0), 5);
    p.chooseFunction (0);
    // Multi X reads the 5 the switch box just wrote, as Multi 6, not the 3 held at refresh.
    EXPECT_EQ (p.page.getMultiChoice().getText(), "Multi 6");
    // The box points straight at the selected button's parameter byte, so a chosen row writes the
    // image itself.
    EXPECT_EQ (p.page.getMultiChoice().getValuePtr(), &p.parameter (0));

    p.chooseFunction (8);
    // 5 is binary 101: zones 1 and 3 on.
    EXPECT_EQ (p.togglesOn(), (std::vector<bool> { true, false, true, false }));

    // Another button's box shows that button's byte.
    p.select (1);
    // P2's byte 10 shows as Multi 11; the box is rebound to P2, so the choice below leaves P1's 5.
    EXPECT_EQ (p.page.getMultiChoice().getText(), "Multi 11");
    EXPECT_EQ (p.page.getMultiChoice().getValuePtr(), &p.parameter (1));
    EXPECT_EQ (p.parameterShown(), "multi");

    p.chooseRow (p.page.getMultiChoice(), 0);
    EXPECT_EQ (p.parameter (1), 0);
    EXPECT_EQ (p.parameter (0), 5);
}

//==============================================================================
struct ToggleEnableCase
{
    const char* name;
    bool editable;
    uint8_t state;
    bool enabled;
};

class ToggleEnablement : public testing::TestWithParam<ToggleEnableCase> {};

TEST_P (ToggleEnablement, ATogglesEditsOnlyOnAnEditablePageForAZoneThatIsNotOff)
{
    const auto& c = GetParam();
    ButtonsPage p;
    p.function (0) = 8;
    // Only zone 3's state varies; function 8 makes the toggles the shown control.
    p.zoneState (2) = c.state;

    // Whatever order the panel uses, the rule holds.
    p.page.setEditable (c.editable);
    p.page.updateContent();
    EXPECT_EQ (p.page.zoneToggle (2).isEnabled(), c.enabled);
    p.select (0);
    EXPECT_EQ (p.page.zoneToggle (2).isEnabled(), c.enabled);
    p.page.setEditable (c.editable);
    EXPECT_EQ (p.page.zoneToggle (2).isEnabled(), c.enabled);
    // Rebinding the same multi must keep the enablement too.
    p.page.setMultiData (p.shown);
    EXPECT_EQ (p.page.zoneToggle (2).isEnabled(), c.enabled);

    const auto before = p.parameter (0);
    p.clickToggle (2);
    // Zone 3 is bit 2, so an enabled click XORs the mask with 4.
    EXPECT_EQ (p.parameter (0), c.enabled ? (before ^ 4) : before);
}

// A toggle edits only when the page is editable and its zone's state is not 0; state 1 counts as
// usable.
INSTANTIATE_TEST_SUITE_P (Cases, ToggleEnablement, testing::Values (
    ToggleEnableCase { "EditableActive",  true,  2, true },
    ToggleEnableCase { "EditableMuted",   true,  1, true },
    ToggleEnableCase { "EditableOff",     true,  0, false },
    ToggleEnableCase { "ReadOnlyActive",  false, 2, false },
    ToggleEnableCase { "ReadOnlyOff",     false, 0, false }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
TEST (ButtonContent, AReadOnlyPageCanBeBrowsedButNotEdited)
{
    // As the checks below show, P1 here is Multi X on Multi 3, P2 a zone mask with zones 1 and 2
    // on, and P3 Virtual Switch 2.
    ButtonsPage p (1);     // a factory multi with a multi, a zone mask and a switch
    p.page.setEditable (false);
    p.page.updateContent();
    const auto before = std::make_unique<SettingsImage> (*p.image);

    // Selectors stay enabled so a read-only page can still be browsed.
    for (int b = 0; b < 6; ++b)
        EXPECT_TRUE (p.page.buttonSelector (b).isEnabled());

    EXPECT_FALSE (p.page.getFunctionList().isEnabled());
    EXPECT_FALSE (p.page.getMultiChoice().isEnabled());
    EXPECT_FALSE (p.page.getSwitchChoice().isEnabled());

    EXPECT_EQ (p.checkedFunction(), "Multi X");
    EXPECT_EQ (p.page.getMultiChoice().getText(), "Multi 3");
    // A click on the disabled list changes neither the checked function nor the byte.
    p.chooseFunction (5);
    EXPECT_EQ (p.checkedFunction(), "Multi X");

    p.select (1);
    EXPECT_EQ (p.checkedFunction(), "Mute / Activate a Zone");
    EXPECT_EQ (p.togglesOn(), (std::vector<bool> { true, true, false, false }));
    EXPECT_EQ (p.togglesEnabled(), (std::vector<bool> { false, false, false, false }));
    // The toggles are disabled, so this click must flip no bit; the final comparison checks it.
    p.clickToggle (0);

    p.select (2);
    EXPECT_EQ (p.checkedFunction(), "Programmable Button");
    EXPECT_EQ (p.page.getSwitchChoice().getText(), "Virtual Switch 2");

    EXPECT_TRUE (sameImage (*p.image, *before));

    p.page.setEditable (true);
    EXPECT_TRUE (p.page.getFunctionList().isEnabled());
    EXPECT_TRUE (p.page.getSwitchChoice().isEnabled());
}

// Walking every button of several multis, on an editable and on a read-only
// page, leaves every byte of the image as it was.
TEST (ButtonContent, LookingNeverEdits)
{
    ButtonsPage p;
    auto* odd = multiAt (p.image->bank, 20);
    // Twelve bytes over multi 20's button area mixing in-range values with 200 and 255, so
    // out-of-range bytes are read too.
    const uint8_t oddButtons[] = { 0, 200, 7, 9, 8, 0xff, 10, 1, 255, 3, 0, 127 };
    std::memcpy (multiBytes (odd) + MultiBlock::buttons, oddButtons, sizeof (oddButtons));
    const auto before = std::make_unique<SettingsImage> (*p.image);

    for (bool editable : { true, false })
    {
        p.page.setEditable (editable);

        for (int multi : { 0, 1, 5, 20, 9, 127 })
        {
            p.show (multi);

            // Revisits 3 and 0 to cover returning to a button already shown.
            for (int b : { 0, 1, 2, 3, 4, 5, 3, 0 })
            {
                p.select (b);
                // Rebinding a button and calling itemChosen with its own function byte must both
                // leave the image unchanged.
                p.page.bindButton (b);
                p.page.itemChosen (&p.function (b));
            }

            p.page.updateContent();
            ASSERT_TRUE (deliverPostedMessages());
        }
    }

    EXPECT_TRUE (sameImage (*p.image, *before)) << "looking at the buttons wrote a byte";
}

TEST (ButtonContent, WithoutAMultiNothingHappensAndNothingIsWritten)
{
    WritesToMemory<ButtonContent> page;
    page.updateContent();
    page.selectButton (2);
    // With no multi the selection stays -1 and no button can be bound.
    EXPECT_EQ (page.getSelectedButton(), -1);
    EXPECT_EQ (page.bindButton (2), nullptr);
    page.itemChosen (nullptr);

    ButtonsPage p;
    // Clearing the multi of a shown page resets the selection and hides every parameter control.
    p.page.setMultiData (nullptr);
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (p.page.getSelectedButton(), -1);
    EXPECT_EQ (p.checkedFunction(), "");
    EXPECT_EQ (p.parameterShown(), "");
    EXPECT_EQ (p.page.getMultiChoice().getValuePtr(), nullptr);

    // None of these may write once the multi is gone; the image must match a fresh built-in one.
    p.chooseFunction (0);
    p.chooseRow (p.page.getMultiChoice(), 3);
    p.page.selectButton (1);
    EXPECT_TRUE (sameImage (*p.image, *builtInImage()));
}

TEST (ButtonContent, SelectingAnotherMultiShowsItsButtons)
{
    ButtonsPage p;
    p.select (4);
    // Showing another multi resets the selection to P1 and binds the box to that multi's byte.
    p.show (1);
    EXPECT_EQ (p.page.getSelectedButton(), 0);
    EXPECT_EQ (p.checkedFunction(), "Multi X");
    EXPECT_EQ (p.page.getMultiChoice().getValuePtr(), &p.parameter (0));

    // Button indexes that name no button change nothing.
    p.select (6);
    p.select (-2);
    EXPECT_EQ (p.page.getSelectedButton(), 0);
}
