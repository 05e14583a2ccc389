/*
 * Drives each zone-page drop-down against a two-byte buffer. The test binds a box, checks the text
 * it shows, then chooses an item and checks which bytes changed. Parameterised suites cover the
 * program, controller, initial-state, mode and chord-note boxes, and in each tested out-of-range
 * case the box shows empty text. The mode and chord boxes must also show or hide the controls
 * handed to them. The arrow button is checked by counting bright, opaque pixels in each half of a
 * snapshot.
 */
#include <gtest/gtest.h>

#include "ZonePageTesting.h"
#include "pages/CCComboBox.h"
#include "pages/ChordComboBox.h"
#include "pages/InitComboBox.h"
#include "pages/ModeComboBox.h"
#include "pages/midiProgComboBox.h"
#include "pages/myArrowButton.h"
#include "support/MemoryWriter.h"
#include "support/MessageLoop.h"

#include <array>
#include <string>

namespace
{
    using Bytes = std::array<uint8_t, 2>;

    // Binds the box to the bytes, lets its change handler run and returns
    // what it shows; binding must leave the bytes as they were.
    juce::String shownAfterBinding (CustomComboBox& box, Bytes& bytes)
    {
        // The copy lets every caller catch a box that writes or normalises its bytes while only
        // displaying them.
        const auto before = bytes;
        box.setValuePtr (bytes.data());
        EXPECT_TRUE (deliverPostedMessages());
        EXPECT_EQ (bytes, before) << "binding wrote a byte";
        return box.getText();
    }

    using ZonePageTesting::choose;

    // The name becomes the test's suffix through the lambda given to each instantiation.
    struct ShownCase
    {
        const char* name;
        Bytes bytes;
        const char* shown;
    };

    // Choice cases put a distinct value in the second byte (9, 3 or 7), so a write beyond the
    // box's own byte shows up in the comparison.
    struct BoxChoiceCase
    {
        const char* name;
        Bytes before;
        const char* choice;
        Bytes after;
    };

}

//==============================================================================
class ProgramShown : public testing::TestWithParam<ShownCase> {};

TEST_P (ProgramShown, ShowsTheStoredProgram)
{
    auto bytes = GetParam().bytes;
    WritesToMemory<midiProgComboBox> box;
    EXPECT_EQ (shownAfterBinding (box, bytes), GetParam().shown);
}

// Stored bytes 0..127 show as 1..128, 128 shows NONE, and 129 matches no item, so the text is
// empty.
INSTANTIATE_TEST_SUITE_P (Cases, ProgramShown, testing::Values (
    ShownCase { "NoProgram",       { 128, 0 }, "NONE" },
    ShownCase { "First",           {   0, 0 }, "1" },
    ShownCase { "Last",            { 127, 0 }, "128" },
    ShownCase { "OutOfRangeShowsNothing", { 129, 0 }, "" }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

class ProgramChoice : public testing::TestWithParam<BoxChoiceCase> {};

TEST_P (ProgramChoice, StoresTheChosenProgram)
{
    auto bytes = GetParam().before;
    WritesToMemory<midiProgComboBox> box;
    shownAfterBinding (box, bytes);
    choose (box, GetParam().choice);
    EXPECT_EQ (bytes, GetParam().after);
}

// The second byte stays 9 in every case, so the box writes only the first byte. Choosing NONE
// stores 128.
INSTANTIATE_TEST_SUITE_P (Cases, ProgramChoice, testing::Values (
    BoxChoiceCase { "None",    { 5, 9 }, "NONE", { 128, 9 } },
    BoxChoiceCase { "First",   { 5, 9 }, "1",    {   0, 9 } },
    BoxChoiceCase { "Last",    { 5, 9 }, "128",  { 127, 9 } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// In both checked cases an item's id is its stored byte plus one: NONE is byte 128 and id 129, and
// the last program "128" is byte 127 and id 128.
TEST (midiProgComboBox, OffersNoneThenTheProgramsInOrder)
{
    WritesToMemory<midiProgComboBox> box;
    ASSERT_EQ (box.getNumItems(), 129);
    EXPECT_EQ (box.getItemText (0), "NONE");
    EXPECT_EQ (box.getItemId (0), 129);
    EXPECT_EQ (box.getItemText (1), "1");
    EXPECT_EQ (box.getItemId (128), 128);
}

//==============================================================================
class ControllerShown : public testing::TestWithParam<ShownCase> {};

TEST_P (ControllerShown, ShowsTheStoredController)
{
    auto bytes = GetParam().bytes;
    WritesToMemory<CCComboBox> box;
    box.setup (false);
    EXPECT_EQ (shownAfterBinding (box, bytes), GetParam().shown);
}

// Controller 32 is never offered, so byte 32 shows nothing while 31 and 33 still show their names.
// 96 lies past the last controller, 95.
INSTANTIATE_TEST_SUITE_P (Cases, ControllerShown, testing::Values (
    ShownCase { "Off",            {  0, 0 }, "0:Off" },
    ShownCase { "Volume",         {  7, 0 }, "7:Channel Volume" },
    ShownCase { "LastLsbBefore",  { 31, 0 }, "31:Undefined" },
    ShownCase { "NotOffered",     { 32, 0 }, "" },
    ShownCase { "FirstLsb",       { 33, 0 }, "33:LSB  1" },
    ShownCase { "Damper",         { 64, 0 }, "64:Damper pedal(sustain)" },
    ShownCase { "Last",           { 95, 0 }, "95:Effects 5 Depth" },
    ShownCase { "AboveTheLast",   { 96, 0 }, "" }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

class ControllerChoice : public testing::TestWithParam<BoxChoiceCase> {};

TEST_P (ControllerChoice, StoresTheControllerNumber)
{
    auto bytes = GetParam().before;
    WritesToMemory<CCComboBox> box;
    box.setup (true);
    shownAfterBinding (box, bytes);
    choose (box, GetParam().choice);
    EXPECT_EQ (bytes, GetParam().after);
}

// FromNotOffered shows that a stored 32, which the box cannot display, is still overwritten by a
// choice. The second byte, 3, stays put.
INSTANTIATE_TEST_SUITE_P (Cases, ControllerChoice, testing::Values (
    BoxChoiceCase { "Damper",           {  7, 3 }, "64:Damper pedal(sustain)", { 64, 3 } },
    BoxChoiceCase { "FromNotOffered",   { 32, 3 }, "33:LSB  1",                { 33, 3 } },
    BoxChoiceCase { "Off",              { 99, 3 }, "0:Off",                    {  0, 3 } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// Controllers 0..95 without 32 make 95 items. Id 33 is the id controller 32 would have, which
// gives the loop's check.
TEST (CCComboBox, ItemTextsStandAsWrittenWithoutController32)
{
    WritesToMemory<CCComboBox> box;
    box.setup (false);
    ASSERT_EQ (box.getNumItems(), 95);

    for (int i = 0; i < box.getNumItems(); ++i)
        EXPECT_NE (box.getItemId (i), 33) << "controller 32 is offered";

    // Indices 0..31 match controller numbers. From 32 on, an index is one below its controller
    // because 32 is skipped, so index 41 shows 42 and index 70 shows 71.
    EXPECT_EQ (box.getItemText (1), "1:Modulation wheel");
    EXPECT_EQ (box.getItemText (41), "42:LSB  10");
    // The trailing spaces on Sound Controller 2 to 4, and their absence on 5, must match exactly.
    EXPECT_EQ (box.getItemText (70), "71:Sound Controller 2 ");
    EXPECT_EQ (box.getItemText (71), "72:Sound Controller 3 ");
    EXPECT_EQ (box.getItemText (72), "73:Sound Controller 4 ");
    EXPECT_EQ (box.getItemText (73), "74:Sound Controller 5");
    // The name table still has an entry at 32, so a table index equals its controller number even
    // though that entry is never offered.
    EXPECT_STREQ (CCComboBox::controllerNames[32], "LSB  0");
}

//==============================================================================
struct InitShownCase
{
    const char* name;
    // Passed to setup, this picks between the None/On/Off items and the flag-plus-value items.
    bool isSwitch;
    Bytes bytes;
    const char* shown;
};

class InitialShown : public testing::TestWithParam<InitShownCase> {};

TEST_P (InitialShown, ShowsTheInitialState)
{
    const auto& c = GetParam();
    auto bytes = c.bytes;
    WritesToMemory<InitComboBox> box;
    box.setup (c.isSwitch);
    EXPECT_EQ (shownAfterBinding (box, bytes), c.shown);
}

// With isSwitch, byte 0 alone selects None, On or Off (0, 1, 2). Otherwise byte 0 is a flag: 1
// means no initial value, and 0 means byte 1 holds one (0..127). Any other flag or value shows
// empty text.
INSTANTIATE_TEST_SUITE_P (Cases, InitialShown, testing::Values (
    InitShownCase { "SwitchNone",          true,  { 0, 9 },   "None" },
    InitShownCase { "SwitchOn",            true,  { 1, 9 },   "On" },
    InitShownCase { "SwitchOff",           true,  { 2, 9 },   "Off" },
    InitShownCase { "SwitchOutOfRange",    true,  { 3, 9 },   "" },
    InitShownCase { "NoInitialValue",      false, { 1, 55 },  "None" },
    InitShownCase { "InitialValue",        false, { 0, 55 },  "55" },
    InitShownCase { "InitialZero",         false, { 0, 0 },   "0" },
    InitShownCase { "InitialTop",          false, { 0, 127 }, "127" },
    InitShownCase { "ValueOutOfRange",     false, { 0, 128 }, "" },
    InitShownCase { "FlagOutOfRange",      false, { 2, 55 },  "" }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

struct InitChoiceCase
{
    const char* name;
    bool isSwitch;
    Bytes before;
    const char* choice;
    Bytes after;
};

class InitialChoice : public testing::TestWithParam<InitChoiceCase> {};

TEST_P (InitialChoice, StoresTheFlagAndTheValue)
{
    const auto& c = GetParam();
    auto bytes = c.before;
    WritesToMemory<InitComboBox> box;
    box.setup (c.isSwitch);
    shownAfterBinding (box, bytes);
    choose (box, c.choice);
    EXPECT_EQ (bytes, c.after);
}

// Choosing None stores flag 1 and zeroes the value, so {0, 55} becomes {1, 0}. Choosing a number
// stores flag 0 and the number, even from the unknown flag 7. Switch choices leave byte 1 at 9.
INSTANTIATE_TEST_SUITE_P (Cases, InitialChoice, testing::Values (
    InitChoiceCase { "SwitchOn",        true,  { 0, 9 },  "On",   { 1, 9 } },
    InitChoiceCase { "SwitchOff",       true,  { 0, 9 },  "Off",  { 2, 9 } },
    InitChoiceCase { "Value",           false, { 1, 55 }, "55",   { 0, 55 } },
    InitChoiceCase { "ValueZero",       false, { 1, 55 }, "0",    { 0, 0 } },
    InitChoiceCase { "None",            false, { 0, 55 }, "None", { 1, 0 } },
    InitChoiceCase { "FromBadFlag",     false, { 7, 55 }, "12",   { 0, 12 } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
TEST (ModeComboBox, ItemsFollowTheEntryKind)
{
    // Calling setup again must replace the items rather than add to them, so the count stays 2
    // after switching kinds.
    WritesToMemory<ModeComboBox> box;
    box.setup (true);
    EXPECT_TRUE (box.isSwitch);
    ASSERT_EQ (box.getNumItems(), 2);
    EXPECT_EQ (box.getItemText (0), "Toggle");
    EXPECT_EQ (box.getItemText (1), "Momentary");

    box.setup (false);
    EXPECT_FALSE (box.isSwitch);
    ASSERT_EQ (box.getNumItems(), 2);
    EXPECT_EQ (box.getItemText (0), "MIDI CC");
    EXPECT_EQ (box.getItemText (1), "Pressure");
}

struct ModeCase
{
    const char* name;
    uint8_t mode;
    const char* shown;
    bool dependentsShown;
};

class ModeShown : public testing::TestWithParam<ModeCase> {};

TEST_P (ModeShown, DependentsShowOnlyForMidiCc)
{
    const auto& c = GetParam();
    WritesToMemory<ModeComboBox> box;
    box.setup (false);
    juce::Component controller, label;
    box.setDependentA (&controller);
    box.setDependentB (&label);
    // The dependents start in the opposite state, so the later checks prove that binding set their
    // visibility.
    controller.setVisible (! c.dependentsShown);
    label.setVisible (! c.dependentsShown);

    Bytes bytes { c.mode, 0 };
    EXPECT_EQ (shownAfterBinding (box, bytes), c.shown);
    EXPECT_EQ (controller.isVisible(), c.dependentsShown);
    EXPECT_EQ (label.isVisible(), c.dependentsShown);
}

// Only mode 0, MIDI CC, shows the dependents. Mode 2 matches no item, shows empty text and hides
// them.
INSTANTIATE_TEST_SUITE_P (Cases, ModeShown, testing::Values (
    ModeCase { "MidiCc",     0, "MIDI CC",  true },
    ModeCase { "Pressure",   1, "Pressure", false },
    ModeCase { "OutOfRange", 2, "",         false }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (ModeComboBox, ChoosingPressureStoresItAndHidesTheDependents)
{
    WritesToMemory<ModeComboBox> box;
    box.setup (false);
    juce::Component controller, label;
    box.setDependentA (&controller);
    box.setDependentB (&label);

    // Byte 1 (7) must survive both choices. Binding mode 0 has to leave the dependents visible
    // before Pressure is chosen.
    Bytes bytes { 0, 7 };
    shownAfterBinding (box, bytes);
    ASSERT_TRUE (controller.isVisible());

    choose (box, "Pressure");
    EXPECT_EQ (bytes, (Bytes { 1, 7 }));
    EXPECT_FALSE (controller.isVisible());
    EXPECT_FALSE (label.isVisible());

    choose (box, "MIDI CC");
    EXPECT_EQ (bytes, (Bytes { 0, 7 }));
    EXPECT_TRUE (controller.isVisible());
    EXPECT_TRUE (label.isVisible());
}

//==============================================================================
namespace
{
    // A chord note box with its velocity field and label, as the chord editor has them.
    struct ChordNote
    {
        // The velocity field and label start visible, so any later hide comes from the box through
        // setVelocityControls.
        ChordNote()
        {
            box.addNoteItems();
            velocity.minValue = 1;
            velocity.setSize (70, 26);
            label.setVisible (true);
            velocity.setVisible (true);
            box.setVelocityControls (&velocity, &label);
        }

        juce::String bind (Bytes& pair)
        {
            // The velocity field is bound to the second byte first, so it already points there
            // when the box's handler runs during binding.
            velocity.setValuePtr (&pair[1]);
            return shownAfterBinding (box, pair);
        }

        WritesToMemory<ChordComboBox> box;
        WritesToMemory<NumTextEditor> velocity;
        juce::Label label;
    };
}

// NONE plus the 88 notes from A0 to C8. Each note's id is its note number, so 21 + 87 = 108 for
// C8.
TEST (ChordComboBox, OffersNoneThenTheNotesA0ToC8)
{
    WritesToMemory<ChordComboBox> box;
    box.addNoteItems();
    ASSERT_EQ (box.getNumItems(), 89);
    EXPECT_EQ (box.getItemText (0), "NONE");
    EXPECT_EQ (box.getItemId (0), ChordComboBox::noneId);
    EXPECT_EQ (box.getItemText (1), "A0");
    EXPECT_EQ (box.getItemId (1), 21);
    EXPECT_EQ (box.getItemText (88), "C8");
    EXPECT_EQ (box.getItemId (88), 108);
}

struct ChordBoxShownCase
{
    const char* name;
    uint8_t note;
    const char* shown;
    bool velocityShown;
};

class ChordShown : public testing::TestWithParam<ChordBoxShownCase> {};

TEST_P (ChordShown, ShowsTheNoteAndItsVelocityOnlyForANote)
{
    const auto& c = GetParam();
    ChordNote note;
    Bytes pair { c.note, 100 };

    EXPECT_EQ (note.bind (pair), c.shown);
    EXPECT_EQ (note.velocity.isVisible(), c.velocityShown);
    EXPECT_EQ (note.label.isVisible(), c.velocityShown);
}

// 20 and 109 fall outside 21..108, so they show nothing but still keep the velocity visible. Only
// a stored 0 hides it.
INSTANTIATE_TEST_SUITE_P (Cases, ChordShown, testing::Values (
    ChordBoxShownCase { "MiddleC",        60, "C4",   true },
    ChordBoxShownCase { "Lowest",         21, "A0",   true },
    ChordBoxShownCase { "Highest",       108, "C8",   true },
    // A stored "NONE" hides the velocity and leaves its byte (100) alone.
    ChordBoxShownCase { "None",            0, "NONE", false },
    ChordBoxShownCase { "BelowTheNotes",  20, "",     true },
    ChordBoxShownCase { "AboveTheNotes", 109, "",     true }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// NONE stores note 0 and resets the velocity byte to 64. E4 then stores 64 (C4 is 60 in
// ChordShown, and E4 is four steps up) and shows the velocity again.
TEST (ChordComboBox, ChoosingNoneStoresZeroAndVelocity64)
{
    ChordNote note;
    Bytes pair { 64, 100 };
    note.bind (pair);

    choose (note.box, "NONE");
    EXPECT_EQ (pair, (Bytes { 0, 64 }));
    EXPECT_FALSE (note.velocity.isVisible());
    EXPECT_FALSE (note.label.isVisible());

    choose (note.box, "E4");
    EXPECT_EQ (pair, (Bytes { 64, 64 }));
    EXPECT_TRUE (note.velocity.isVisible());
    EXPECT_TRUE (note.label.isVisible());
}

// The reset to 64 happens only through an enabled velocity field. Here the byte keeps 100 while
// the note still becomes 0.
TEST (ChordComboBox, ADisabledVelocityFieldIsNotReset)
{
    ChordNote note;
    note.velocity.setEnabled (false);
    Bytes pair { 64, 100 };
    note.bind (pair);

    choose (note.box, "NONE");
    EXPECT_EQ (pair, (Bytes { 0, 100 }));
}

//==============================================================================
namespace
{
    // Counts the arrow's pixels in the left and the right half of the button.
    std::pair<int, int> arrowPixelsByHalf (myArrowButton& arrow)
    {
        // A fixed size and a snapshot at scale 1 give a 20 by 24 image, so the halves split at x =
        // 10.
        arrow.setSize (20, 24);
        const auto image = arrow.createComponentSnapshot (arrow.getLocalBounds(), true, 1.0f);
        std::pair<int, int> halves { 0, 0 };

        // Only bright, near-opaque pixels count, which with a white arrow selects its drawing.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.8f && image.getPixelAt (x, y).getAlpha() > 200)
                    (x < image.getWidth() / 2 ? halves.first : halves.second)++;

        return halves;
    }
}

TEST (myArrowButton, PointsWhereItsDirectionSays)
{
    // Direction 0.0 is expected to point right and 0.5 to point left.
    myArrowButton right ("next", 0.0f, juce::Colours::white);
    myArrowButton left ("previous", 0.5f, juce::Colours::white);

    const auto [rightLeftHalf, rightRightHalf] = arrowPixelsByHalf (right);
    const auto [leftLeftHalf, leftRightHalf] = arrowPixelsByHalf (left);

    // The broad base lies opposite the tip.
    EXPECT_GT (rightLeftHalf, rightRightHalf);
    EXPECT_GT (leftRightHalf, leftLeftHalf);
    // More than 40 counted pixels in all, so a few stray pixels cannot satisfy the half
    // comparisons.
    EXPECT_GT (rightLeftHalf + rightRightHalf, 40);
}

TEST (myArrowButton, ADisabledArrowIsInvisibleButKeepsItsPlace)
{
    juce::Component parent;
    parent.setSize (100, 50);
    myArrowButton arrow ("previous", 0.5f, juce::Colours::white);
    parent.addAndMakeVisible (arrow);
    arrow.setBounds (2, 26, 20, 24);

    // Disabling sets alpha to 0 but keeps the arrow visible and at its bounds, so its place in the
    // layout is unchanged.
    arrow.setEnabled (false);
    EXPECT_EQ (arrow.getAlpha(), 0.0f);
    EXPECT_TRUE (arrow.isVisible());
    EXPECT_EQ (arrow.getBounds(), juce::Rectangle<int> (2, 26, 20, 24));

    arrow.setEnabled (true);
    EXPECT_EQ (arrow.getAlpha(), 1.0f);
}
