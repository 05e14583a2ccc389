/*
 * Checks that each kind of edit made through the Edit panel's pages becomes exactly one undo step,
 * named after its setting, that changes only the bytes the setting owns. The helpers reach pages
 * and controls of a Panels fixture and preset bytes directly in the image before a page is shown,
 * so showing it records no step. Each EditCase pairs a preparing function, the edit as the user
 * makes it and the byte range it may touch. The shared test diffs the whole settings image, then
 * undoes and redoes. Two more tests check that mouse exits while typing merge into one step, and
 * that bound boxes and decimal fields write through panels.edits with a name.
 */
#include <gtest/gtest.h>

#include "ModePanelTesting.h"
#include "SyntheticMouse.h"
#include "ZonePageTesting.h"
#include "pages/ItemNames.h"
#include "pages/ProgrammableButtons.h"

#include <functional>
#include <string>

using namespace ZonePageTesting;
using ModePanelTesting::Panels;

namespace
{
    using TestImages::sameImage;

    // The bytes of the image an edit may change.
    struct Bytes
    {
        // Points into the live image, so the test turns it into an offset by subtracting the
        // image's start address.
        const uint8_t* first;
        size_t count;
    };

    ZoneContent& zones (Panels& p)                   { return p.edit.getZonesPage(); }
    ButtonContent& buttons (Panels& p)               { return p.edit.getButtonsPage(); }
    GlobalContent& global (Panels& p)                { return p.edit.getGlobalPage(); }
    // The multi the Edit panel shows once a test has chosen firstUserMulti.
    MultiBlock& shownMulti (Panels& p)               { return *multiAt (p.image->bank, firstUserMulti); }
    uint8_t* zone (Panels& p, int z = 0)             { return zoneOf (*p.image, firstUserMulti, z); }
    // Defaults to one byte of zone 0; e.g. zoneBytes (p, 378, 2) allows bytes 378 and 379 of zone
    // 0.
    Bytes zoneBytes (Panels& p, size_t offset, size_t count = 1, int z = 0)  { return { zone (p, z) + offset, count }; }
    Bytes globalByte (Panels& p, size_t offset)      { return { p.image->global.bytes + offset, 1 }; }

    const auto& buttonP1 = ProgrammableButtons::buttons[0];
    // References into the shown multi's bytes: assigning to them presets the button without an
    // undo step, and their address gives the range an edit may change.
    uint8_t& functionOfP1 (Panels& p)                { return multiBytes (&shownMulti (p))[buttonP1.functionOffset]; }
    uint8_t& parameterOfP1 (Panels& p)               { return multiBytes (&shownMulti (p))[buttonP1.parameterOffset]; }

    void showGlobal (Panels& p)                      { p.press (p.edit.getGlobalTab()); }

    void showZonePage (Panels& p, int page)
    {
        p.press (p.edit.getZonesTab());
        p.press (zones (p).getPageButton (page));
    }

    // The Buttons page on P1 with this function, stored before it is shown.
    void showP1With (Panels& p, uint8_t function)
    {
        // Written before the tab is pressed, so the page opens already showing this function and
        // the preparation records no step.
        functionOfP1 (p) = function;
        p.press (p.edit.getButtonsTab());
    }

    Page1Content& page1 (Panels& p)                  { return zones (p).getPage1(); }
    CustomComboBox& page1Box (Panels& p, juce::Point<int> at)    { return *controlAt<CustomComboBox> (page1 (p), at); }
    NumTextEditor& page1Field (Panels& p, juce::Point<int> at)   { return *controlAt<NumTextEditor> (page1 (p), at); }

    ControllerGroupControls& showEntry (ControllerPageContent& page, int group, int entry)
    {
        auto& controls = page.group (group);
        // The entry is selected in code; checking the binding after delivery makes a failed
        // selection show up here rather than as a wrong byte later.
        controls.selectEntry (entry);
        Panels::deliver();
        EXPECT_EQ (controls.boundEntry(), entry);
        return controls;
    }

    ControllerGroupControls& page2Entry (Panels& p, int group, int entry)   { return showEntry (zones (p).getPage2(), group, entry); }
    ControllerGroupControls& page3Entry (Panels& p, int group, int entry)   { return showEntry (zones (p).getPage3(), group, entry); }

    Page4Content& page4 (Panels& p)                  { return zones (p).getPage4(); }
    ChordComboBox& chordNote (Panels& p, int n)      { return *placedAt<ChordComboBox> (page4 (p), Page4At::note (n)); }
    NumTextEditor& chordVelocity (Panels& p, int n)  { return *placedAt<NumTextEditor> (page4 (p), Page4At::velocity (n)); }

    // Key A0 of zone 1 plays a chord, stored before page 4 is shown.
    void showChordOfA0 (Panels& p)
    {
        // Stored straight into the image, so the chord mode is part of the starting state and not
        // the edit under test.
        zone (p)[Page4Content::modeOffset (0)] = Page4Content::chordMode;
        showZonePage (p, 4);
    }

    void leaveWithTheMouse (NumTextEditor& field)
    {
        // A synthetic exit at (2, 2) inside the field, which the field handles as the pointer
        // leaving it.
        field.mouseExit (SyntheticMouse::at (field, { 2.0f, 2.0f }));
    }

    // Types the first digit, leaves the field with the mouse, types the
    // rest, then moves the focus away.
    void typeLeaveAndUnfocus (NumTextEditor& field, const juce::String& text)
    {
        // E.g. "11": "1" is written when the mouse leaves, then "11" on focus loss, and the whole
        // sequence is one typed value.
        field.setText (text.substring (0, 1), true);
        leaveWithTheMouse (field);
        field.setText (text, true);
        field.onFocusLost();
    }

    void click (juce::Button& button)
    {
        // triggerClick posts the click rather than running it at once, so messages are delivered
        // before the caller inspects the image.
        button.triggerClick();
        Panels::deliver();
    }

    struct EditCase
    {
        const char* name;
        const char* what;                           // the setting's name: the step's
        std::function<void (Panels&)> prepare;      // shows the page; edits nothing
        std::function<void (Panels&)> edit;         // the edit, made as the user makes it
        std::function<Bytes (Panels&)> bytes;       // all that the edit may change
    };

    void PrintTo (const EditCase& c, std::ostream* os)     { *os << c.name; }

    class EditSteps : public testing::TestWithParam<EditCase> {};
}

TEST_P (EditSteps, EachEditIsOneStepThatUndoAndRedoTakeBackAndMakeAgain)
{
    const auto& c = GetParam();
    // A fresh Panels per case, so step counts start from zero.
    Panels panels;
    panels.chooseMulti (panels.edit, firstUserMulti);
    c.prepare (panels);
    // Preparation must record no step, or the counts and names checked below would include it.
    ASSERT_EQ (panels.edits.stepCount(), 0u) << "showing the page edited";

    // Whole-image copies, compared byte for byte after the edit and after undo and redo.
    const auto before = *panels.image;
    c.edit (panels);
    // Delivered so that writes made through posted messages are in the copy.
    Panels::deliver();
    const auto edited = *panels.image;

    const auto* image = reinterpret_cast<const uint8_t*> (panels.image.get());
    // Every byte offset where the image now differs from before; an empty list means the edit
    // never reached the image.
    const auto changed = differences (reinterpret_cast<const uint8_t*> (&before), image, sizeof (SettingsImage));
    ASSERT_FALSE (changed.empty()) << "the edit changed nothing";

    const auto range = c.bytes (panels);
    // The allowed range as an offset from the image's start; e.g. zoneBytes (p, 25) gives zone 0's
    // offset in the image plus 25.
    const auto first = (size_t) (range.first - image);

    // Each changed byte must lie in [first, first + count); a write to a neighbouring setting
    // fails here and reports its offset.
    for (const auto& difference : changed)
        EXPECT_TRUE (difference.offset >= first && difference.offset < first + range.count)
            << "byte " << difference.offset << " is outside the edit's bytes";

    // Exactly one step, named after the setting, however many writes the edit made.
    EXPECT_EQ (panels.edits.stepCount(), 1u);
    EXPECT_EQ (panels.edits.undoName(), juce::String (c.what));

    // Undo must restore every byte of the image, not only the edited range.
    ASSERT_TRUE (panels.edits.undo().has_value());
    EXPECT_TRUE (sameImage (*panels.image, before));
    EXPECT_EQ (panels.edits.redoName(), juce::String (c.what));

    // Redo must rebuild the image the edit made and leave the step undoable again under the same
    // name.
    ASSERT_TRUE (panels.edits.redo().has_value());
    EXPECT_TRUE (sameImage (*panels.image, edited));
    EXPECT_EQ (panels.edits.undoName(), juce::String (c.what));
}

// Each case names the setting's step name and exactly the bytes the setting owns, as zone offsets
// or through the pages' own offset helpers.
INSTANTIATE_TEST_SUITE_P (Kinds, EditSteps, testing::Values (
    EditCase { "GlobalBox", "Velocity Map", showGlobal,
               [] (Panels& p) { choose (global (p).settingBox (GlobalContent::velocityMap), "Hard3"); },
               [] (Panels& p) { return globalByte (p, GlobalContent::byteOffsets[GlobalContent::velocityMap]); } },
    EditCase { "GlobalTransposition", "Transposition", showGlobal,
               [] (Panels& p) { choose (global (p).settingBox (GlobalContent::transposition), "5"); },
               [] (Panels& p) { return globalByte (p, GlobalContent::byteOffsets[GlobalContent::transposition]); } },

    EditCase { "ChannelBox", "MIDI Channel", [] (Panels& p) { showZonePage (p, 1); },
               [] (Panels& p) { choose (page1Box (p, Page1At::channel), "5"); },
               [] (Panels& p) { return zoneBytes (p, 19); } },
    EditCase { "KeyRangeMin", "Key Range Min", [] (Panels& p) { showZonePage (p, 1); },
               [] (Panels& p) { choose (page1Box (p, Page1At::keyLow), ItemNames::keyNames()[10]); },
               [] (Panels& p) { return zoneBytes (p, 22); } },
    EditCase { "KeyRangeMax", "Key Range Max", [] (Panels& p) { showZonePage (p, 1); },
               [] (Panels& p) { choose (page1Box (p, Page1At::keyHigh), ItemNames::keyNames()[80]); },
               [] (Panels& p) { return zoneBytes (p, 23); } },
    EditCase { "ProgramBox", "MIDI Program", [] (Panels& p) { showZonePage (p, 1); },
               [] (Panels& p) { choose (page1Box (p, Page1At::program), "77"); },
               [] (Panels& p) { return zoneBytes (p, 18); } },
    EditCase { "BankMsbBox", "MIDI Bank MSB", [] (Panels& p) { showZonePage (p, 1); },
               [] (Panels& p) { choose (page1Box (p, Page1At::bankMsb), "3"); },
               [] (Panels& p) { return zoneBytes (p, 16); } },
    EditCase { "DestinationBox", "MIDI Destination", [] (Panels& p) { showZonePage (p, 1); },
               [] (Panels& p) { choose (page1Box (p, Page1At::destination), "USB"); },
               [] (Panels& p) { return zoneBytes (p, 20); } },
    EditCase { "TranspositionBox", "Transposition", [] (Panels& p) { showZonePage (p, 1); },
               [] (Panels& p) { choose (page1Box (p, Page1At::transposition), "-5"); },
               [] (Panels& p) { return zoneBytes (p, 34); } },
    EditCase { "NumberTyped", "Velocity Range Max", [] (Panels& p) { showZonePage (p, 1); },
               [] (Panels& p) { type (page1Field (p, Page1At::velocityMax), "100"); },
               [] (Panels& p) { return zoneBytes (p, 25); } },
    EditCase { "NumberTypedLeftThenUnfocused", "Pitch Bend Up Range", [] (Panels& p) { showZonePage (p, 1); },
               [] (Panels& p) { typeLeaveAndUnfocus (page1Field (p, Page1At::bendUp), "11"); },
               [] (Panels& p) { return zoneBytes (p, 27); } },
    EditCase { "StateLightOnPage1", "Zone State", [] (Panels& p) { showZonePage (p, 1); },
               [] (Panels& p) { click (*controlAt<juce::DrawableButton> (page1 (p), Page1At::lights[1])); },
               [] (Panels& p) { return zoneBytes (p, ZoneStateLights::stateOffset); } },

    EditCase { "StateLightOnPage2", "Zone State", [] (Panels& p) { showZonePage (p, 2); },
               [] (Panels& p) { click (zones (p).getPage2().stateLights().light (0)); },
               [] (Panels& p) { return zoneBytes (p, ZoneStateLights::stateOffset); } },
    EditCase { "ControllerMode", "Switch Controller Mode", [] (Panels& p) { showZonePage (p, 2); },
               [] (Panels& p) { choose (page2Entry (p, Page2Content::pedals, 0).modeBox(), "Toggle"); },
               [] (Panels& p) { return zoneBytes (p, 144); } },
    EditCase { "ControllerNumber", "Switch Controller MIDI Destination", [] (Panels& p) { showZonePage (p, 2); },
               [] (Panels& p) { choose (page2Entry (p, Page2Content::pedals, 1).controllerBox(), "64:Damper pedal(sustain)"); },
               [] (Panels& p) { return zoneBytes (p, 153); } },
    EditCase { "InitialBoxOfTwoBytes", "CC Controller Initial State", [] (Panels& p) { showZonePage (p, 2); },
               [] (Panels& p) { choose (page2Entry (p, Page2Content::controllers, 1).initialBox(), "55"); },
               [] (Panels& p) { return zoneBytes (p, 378, 2); } },
    EditCase { "ControllerValueTyped", "Virtual Knob Max Value", [] (Panels& p) { showZonePage (p, 3); },
               [] (Panels& p) { type (page3Entry (p, Page3Content::knobs, 6).upperField(), "90"); },
               [] (Panels& p) { return zoneBytes (p, 229); } },
    EditCase { "SwitchInitialState", "Virtual Switch Initial State", [] (Panels& p) { showZonePage (p, 3); },
               [] (Panels& p) { choose (page3Entry (p, Page3Content::switches, 8).initialBox(), "Off"); },
               [] (Panels& p) { return zoneBytes (p, 130); } },

    EditCase { "KeyModeBox", "Key Mode", [] (Panels& p) { showZonePage (p, 4); },
               [] (Panels& p) { choose (page4 (p).modeBox(), "Chord"); },
               [] (Panels& p) { return zoneBytes (p, Page4Content::modeOffset (0)); } },
    EditCase { "ChordNoteBox", "Chord Note 2", showChordOfA0,
               [] (Panels& p) { choose (chordNote (p, 1), ItemNames::noteName (39)); },
               [] (Panels& p) { return zoneBytes (p, Page4Content::chordOffset (0) + 2); } },
    EditCase { "ChordNoteNoneResetsTheVelocity", "Chord Note 1",
               [] (Panels& p)
               {
                   // Note 60 with velocity 100 as the starting chord note; choosing "NONE" also
                   // resets the velocity, so the range covers both bytes.
                   zone (p)[Page4Content::chordOffset (0)] = 60;
                   zone (p)[Page4Content::chordOffset (0) + 1] = 100;
                   showChordOfA0 (p);
               },
               [] (Panels& p) { choose (chordNote (p, 0), "NONE"); },
               [] (Panels& p) { return zoneBytes (p, Page4Content::chordOffset (0), 2); } },
    EditCase { "ChordVelocityTyped", "Chord Note 1 Velocity", showChordOfA0,
               [] (Panels& p) { type (chordVelocity (p, 0), "99"); },
               [] (Panels& p) { return zoneBytes (p, Page4Content::chordOffset (0) + 1); } },

    EditCase { "ButtonFunction", "Button Function", [] (Panels& p) { showP1With (p, 1); },
               [] (Panels& p) { click (buttons (p).getFunctionList().itemButton (3)); },
               [] (Panels& p) { return Bytes { &functionOfP1 (p), 1 }; } },
    EditCase { "ButtonMultiParameter", "Button Multi", [] (Panels& p) { parameterOfP1 (p) = 0; showP1With (p, 0); },
               [] (Panels& p) { buttons (p).getMultiChoice().rowChosen (5); },
               [] (Panels& p) { return Bytes { &parameterOfP1 (p), 1 }; } },
    EditCase { "ButtonSwitchParameter", "Button Virtual Switch", [] (Panels& p) { parameterOfP1 (p) = 0; showP1With (p, 7); },
               [] (Panels& p) { buttons (p).getSwitchChoice().rowChosen (3); },
               [] (Panels& p) { return Bytes { &parameterOfP1 (p), 1 }; } },
    EditCase { "ButtonZoneToggle", "Button Zones",
               [] (Panels& p)
               {
                   // Zone 2 starts in state 2; the toggle may still write only P1's parameter
                   // byte, not the zone's state.
                   zone (p, 2)[ZoneStateLights::stateOffset] = 2;
                   parameterOfP1 (p) = 0;
                   showP1With (p, 8);
               },
               [] (Panels& p) { click (buttons (p).zoneToggle (2)); },
               [] (Panels& p) { return Bytes { &parameterOfP1 (p), 1 }; } },

    EditCase { "PasteZone", "Paste Zone",
               [] (Panels& p)
               {
                   zone (p, 1)[18] = 77;     // a program to tell the zones apart
                   p.press (p.edit.getZonesTab());
                   // Zone 1 is copied and zone tab 3 chosen, so the paste may rewrite all
                   // ZoneBlock::size bytes of zone 3 and nothing else.
                   p.press (zones (p).getZoneTab (1));
                   p.press (zones (p).getCopyZoneButton());
                   p.press (zones (p).getZoneTab (3));
               },
               [] (Panels& p) { p.press (zones (p).getPasteZoneButton()); },
               [] (Panels& p) { return zoneBytes (p, 0, ZoneBlock::size, 3); } }),
    [] (const auto& c) { return std::string (c.param.name); });

//==============================================================================
TEST (EditSteps, AValueTypedIsOneStepHoweverOftenTheMouseLeavesTheField)
{
    Panels panels;
    panels.chooseMulti (panels.edit, firstUserMulti);
    showZonePage (panels, 1);
    auto& field = page1Field (panels, Page1At::velocityMax);
    const auto before = *panels.image;

    // "1", then "10", then "100", as typed digit by digit with the mouse leaving the field between
    // digits.
    field.setText ("1", true);
    leaveWithTheMouse (field);
    // The first exit already stores 1, yet the later writes must join the same step.
    EXPECT_EQ (zone (panels)[25], 1) << "leaving the field with the mouse writes";
    field.setText ("10", true);
    leaveWithTheMouse (field);
    field.setText ("100", true);
    field.onFocusLost();
    EXPECT_EQ (zone (panels)[25], 100);
    // Everything written since the field was first changed counts as one step.
    EXPECT_EQ (panels.edits.stepCount(), 1u);
    const auto afterFirst = *panels.image;

    // The next value typed is a step of its own.
    typeLeaveAndUnfocus (field, "90");
    EXPECT_EQ (zone (panels)[25], 90);
    EXPECT_EQ (panels.edits.stepCount(), 2u);

    // Undoing twice walks back through the 100 to the image before any typing.
    ASSERT_TRUE (panels.edits.undo().has_value());
    EXPECT_TRUE (sameImage (*panels.image, afterFirst));
    ASSERT_TRUE (panels.edits.undo().has_value());
    EXPECT_TRUE (sameImage (*panels.image, before));
}

TEST (EditSteps, TheBindersNameEverySettingTheyBind)
{
    Panels panels;
    panels.chooseMulti (panels.edit, firstUserMulti);
    // Counts the writers found, so the final check shows the walk reached real controls.
    int named = 0;

    // The pages not shown are no children of their panel.
    std::vector<juce::Component*> pending;

    // Both panels are walked, and every writer found must point at panels.edits, the play panel's
    // included.
    for (ModePanel* panel : { (ModePanel*) &panels.edit, (ModePanel*) &panels.play })
        for (juce::Component* page : { (juce::Component*) &panel->getGlobalPage(), (juce::Component*) &panel->getButtonsPage(),
                                       (juce::Component*) &panel->getZonesPage() })
            pending.push_back (page);

    // Depth-first walk with an explicit stack; each component's children are pushed before the
    // component itself is checked.
    while (! pending.empty())
    {
        auto* component = pending.back();
        pending.pop_back();

        for (auto* child : component->getChildren())
            pending.push_back (child);

        const SettingWriter* writer = nullptr;

        // A box counts only when bound to a value; a field counts only when bound and in decimal
        // mode, so other fields are not checked.
        if (auto* box = dynamic_cast<CustomComboBox*> (component); box != nullptr && box->getValuePtr() != nullptr)
            writer = &box->getWriter();
        else if (auto* field = dynamic_cast<NumTextEditor*> (component); field != nullptr && field->getValuePtr() != nullptr && field->decimalMode)
            writer = &field->getWriter();

        if (writer != nullptr)
        {
            ++named;
            // The bounds identify the failing control in the message.
            EXPECT_EQ (writer->writer, &panels.edits) << component->getBounds().toString();
            EXPECT_TRUE (writer->what.isNotEmpty()) << component->getBounds().toString();
        }
    }

    // More than four bound controls must be found, so an empty or broken walk cannot pass.
    EXPECT_GT (named, 4);
}
