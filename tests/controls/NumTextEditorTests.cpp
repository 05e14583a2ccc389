/*
 * Tests for NumTextEditor, a field bound with setValuePtr to a byte, or with decimalMode off to a
 * run of name bytes, and for the FieldLimits it limits values with. Typing and arrow steps change
 * only the text. A mouse exit stores the limited value and keeps the typed text. Focus loss stores
 * it and shows it. Neither writes when nothing was typed since binding or since the last write.
 * Limits come from minValue, maxValue and the bytes linked with setLimitPtrs, which keeps a
 * minimum and maximum pair from crossing. With a writer set, each write goes through it as a step.
 */
#include <gtest/gtest.h>

#include "RecordingWriter.h"
#include "SyntheticMouse.h"
#include "controls/FieldLimits.h"
#include "controls/NumTextEditor.h"
#include "support/MemoryWriter.h"
#include "support/MessageLoop.h"

namespace
{
    // What the framework runs when the field loses the keyboard focus.
    void loseFocus (NumTextEditor& field)
    {
        // The framework only calls the callback when one is set, and calling an empty
        // std::function throws std::bad_function_call.
        if (field.onFocusLost != nullptr)
            field.onFocusLost();
    }

    void leave (NumTextEditor& field)
    {
        // The point is one pixel left of the field, so the mouse has left it sideways.
        field.mouseExit (SyntheticMouse::at (field, { -1.0f, 5.0f }));
    }

    bool pressKey (NumTextEditor& field, int keyCode)
    {
        // The key carries no modifiers and no text character; the result is whether the field kept
        // the key.
        return field.keyPressed (juce::KeyPress (keyCode));
    }

    // A velocity pair: both fields limited by the maximum's byte from above
    // and the minimum's byte from below.
    struct Pair
    {
        // Each field takes the maximum's byte as its upper limit and the minimum's byte as its
        // lower, and is then bound to its own byte. With minValue 1, the minimum never stores 0.
        Pair (uint8_t minimum, uint8_t maximum) : minByte (minimum), maxByte (maximum)
        {
            for (auto* field : { &minField, &maxField })
            {
                field->setSize (80, 24);
                field->minValue = 1;
                field->setLimitPtrs (&maxByte, &minByte);
            }

            minField.setValuePtr (&minByte);
            maxField.setValuePtr (&maxByte);
        }

        // The bytes are declared before the fields, so they are built first and destroyed last,
        // and outlive the fields that point at them.
        uint8_t minByte, maxByte;
        WritesToMemory<NumTextEditor> minField, maxField;
    };
}

// lowerIsOwn and upperIsOwn point that limit at the field's own byte instead of the separate lower
// or upper byte; expected is what apply returns for value.
struct LimitCase
{
    const char* name;
    int value;
    bool lowerIsOwn, upperIsOwn;
    uint8_t lower, upper, minValue, maxValue;
    int expected;
};

class FieldLimitsApply : public testing::TestWithParam<LimitCase> {};

TEST_P (FieldLimitsApply, InTheirOrder)
{
    const auto& c = GetParam();
    // own is 99, so a limit that used it would clamp to 99. OwnLowerByteIgnored (5 stays 5) and
    // OwnUpperByteIgnored (120 stays 120) show it is skipped.
    uint8_t own = 99, lower = c.lower, upper = c.upper;

    FieldLimits limits { &own, c.lowerIsOwn ? &own : &lower, c.upperIsOwn ? &own : &upper, c.minValue, c.maxValue };
    EXPECT_EQ (limits.apply (c.value), c.expected);
}

// The last two cases show the order. With lower 90 above upper 60, 50 ends at 60, so the upper
// byte wins over the lower. With maxValue 12 it ends at 12, so maxValue wins over both.
// BelowMinValue ignores its own lower byte and lifts 0 to minValue 1.
INSTANTIATE_TEST_SUITE_P (Cases, FieldLimitsApply, testing::Values (
    LimitCase { "InRange",               64, false, false,  0, 127, 0, 127,  64 },
    LimitCase { "AboveMaxValue",        999, false, false,  0, 255, 0, 127, 127 },
    LimitCase { "BelowLowerByte",         5, false, false, 20, 100, 1, 127,  20 },
    LimitCase { "AboveUpperByte",       120, false, false, 20, 100, 1, 127, 100 },
    LimitCase { "BelowMinValue",          0, true,  false,  0, 100, 1, 127,   1 },
    LimitCase { "OwnLowerByteIgnored",    5, true,  false, 99, 100, 1, 127,   5 },
    LimitCase { "OwnUpperByteIgnored",  120, false, true,   0,  99, 0, 127, 120 },
    LimitCase { "StepBelowZero",         -1, false, false,  0, 127, 0, 127,   0 },
    LimitCase { "ContradictionMaxWins",  50, false, false, 90,  60, 0,  12,  12 },
    LimitCase { "ContradictionUpperWins",50, false, false, 90,  60, 0, 127,  60 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// Binding shows the byte through the limits (30 as 12) and writes nothing. Only focus loss stores
// the limited 12, and it also replaces the typed "50" with "12".
TEST (NumTextEditor, BindingShowsTheLimitedByteAndLeavesItUntilFocusLoss)
{
    WritesToMemory<NumTextEditor> field;
    field.setSize (80, 24);
    field.maxValue = 12;

    uint8_t byte = 30;
    field.setValuePtr (&byte);
    EXPECT_EQ (field.getText(), "12");
    EXPECT_EQ (byte, 30);

    field.setText ("50");
    loseFocus (field);
    EXPECT_EQ (byte, 12);
    EXPECT_EQ (field.getText(), "12");
}

// The exit stores the limited 12 while the field still shows "50" as typed.
TEST (NumTextEditor, MouseExitStoresTheLimitedValueWithoutRewritingTheText)
{
    WritesToMemory<NumTextEditor> field;
    field.setSize (80, 24);
    field.maxValue = 12;

    uint8_t byte = 3;
    field.setValuePtr (&byte);
    field.setText ("50");

    leave (field);
    EXPECT_EQ (byte, 12);
    EXPECT_EQ (field.getText(), "50");
}

// Leaving stores 7. Typing 5 back, the value the byte had at binding, must still be written on
// focus loss, so a return to the starting value is not taken as no change.
TEST (NumTextEditor, TypingBackAfterLeavingStoresWhatTheFieldShows)
{
    WritesToMemory<NumTextEditor> field;
    field.setSize (80, 24);

    uint8_t byte = 5;
    field.setValuePtr (&byte);
    field.setText ("7");
    leave (field);
    ASSERT_EQ (byte, 7);

    field.setText ("5");
    loseFocus (field);
    EXPECT_EQ (byte, 5);
    EXPECT_EQ (field.getText(), "5");
}

struct PairCase
{
    const char* name;
    bool intoMinimum;
    const char* typed;
    uint8_t expectedMin, expectedMax;
};

class NumTextEditorPair : public testing::TestWithParam<PairCase> {};

// Both bytes start at 20 and 100, and only the field given the text may change its own byte.
TEST_P (NumTextEditorPair, NeverCrosses)
{
    const auto& c = GetParam();
    Pair pair (20, 100);
    auto& field = c.intoMinimum ? pair.minField : pair.maxField;

    field.setText (c.typed);
    loseFocus (field);

    EXPECT_EQ (pair.minByte, c.expectedMin);
    EXPECT_EQ (pair.maxByte, c.expectedMax);
}

// Typing 120 into the minimum stores 100, the maximum's byte. Typing 5 into the maximum stores 20.
// An empty text is read as 0 and lifted to minValue 1.
INSTANTIATE_TEST_SUITE_P (Cases, NumTextEditorPair, testing::Values (
    PairCase { "MinimumAboveMaximum",  true,  "120", 100, 100 },
    PairCase { "MaximumBelowMinimum",  false, "5",    20,  20 },
    PairCase { "MinimumBelowMinValue", true,  "0",     1, 100 },
    PairCase { "EmptyCountsAsZero",    true,  "",      1, 100 },
    PairCase { "MaximumInRange",       false, "64",   20,  64 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// Linking alone never corrects a crossed pair; bytes change only when a field writes.
TEST (NumTextEditor, LinkingACrossedPairWritesNothing)
{
    uint8_t minimum = 90, maximum = 60;
    WritesToMemory<NumTextEditor> field;
    field.setLimitPtrs (&maximum, &minimum);
    EXPECT_EQ (minimum, 90);
    EXPECT_EQ (maximum, 60);
}

TEST (NumTextEditor, AFieldLookedAtWithoutTypingWritesNothing)
{
    WritesToMemory<NumTextEditor> field;
    field.setSize (80, 24);
    field.minValue = 1;

    uint8_t byte = 0;             // outside the field's limits: shown as 1
    field.setValuePtr (&byte);
    EXPECT_EQ (field.getText(), "1");

    // Nothing was typed, so the out-of-range 0 stays rather than becoming the shown 1.
    leave (field);
    loseFocus (field);
    EXPECT_EQ (byte, 0);

    field.setText ("1");          // typed, even if it reads the same as shown
    field.setText ("5");
    loseFocus (field);
    EXPECT_EQ (byte, 5);
}

// Null for both limits points them back at the field's own maxValue and minValue. With the default
// maximum, typing 200 stores 127.
TEST (NumTextEditor, LinkingNullRestoresTheOwnLimits)
{
    WritesToMemory<NumTextEditor> field;
    field.setSize (80, 24);
    field.setLimitPtrs (nullptr, nullptr);
    EXPECT_EQ (field.upperLimitPtr, &field.maxValue);
    EXPECT_EQ (field.lowerLimitPtr, &field.minValue);

    uint8_t byte = 0;
    field.setValuePtr (&byte);
    field.setText ("200");
    loseFocus (field);
    EXPECT_EQ (byte, 127);
}

struct ArrowCase
{
    const char* name;
    const char* text;
    int key;
    const char* expected;
};

class NumTextEditorArrows : public testing::TestWithParam<ArrowCase> {};

// An unbound field uses the defaults 0 to 127. Steps stop at either end, and an empty text counts
// as 0, so Up gives "1".
TEST_P (NumTextEditorArrows, StepWithinTheDefaultLimits)
{
    const auto& c = GetParam();
    WritesToMemory<NumTextEditor> field;
    field.setSize (80, 24);
    field.setText (c.text);

    EXPECT_TRUE (pressKey (field, c.key));
    EXPECT_EQ (field.getText(), c.expected);
}

INSTANTIATE_TEST_SUITE_P (Cases, NumTextEditorArrows, testing::Values (
    ArrowCase { "UpAtTop",      "127", juce::KeyPress::upKey,   "127" },
    ArrowCase { "DownAtBottom", "0",   juce::KeyPress::downKey, "0" },
    ArrowCase { "UpFromEmpty",  "",    juce::KeyPress::upKey,   "1" },
    ArrowCase { "Up",           "41",  juce::KeyPress::upKey,   "42" },
    ArrowCase { "Down",         "41",  juce::KeyPress::downKey, "40" }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (NumTextEditor, ArrowKeysInAPairUseTheWriteBackLimits)
{
    // The minimum's byte is 20 and the maximum's 100; the field's own stored byte is no limit on
    // its steps.
    Pair pair (20, 100);

    // The minimum can go below its own stored byte, down to its own minimum.
    pressKey (pair.minField, juce::KeyPress::downKey);
    EXPECT_EQ (pair.minField.getText(), "19");
    pair.minField.setText ("1");
    pressKey (pair.minField, juce::KeyPress::downKey);
    EXPECT_EQ (pair.minField.getText(), "1");

    // The maximum can go above its own stored byte, up to its own maximum.
    pressKey (pair.maxField, juce::KeyPress::upKey);
    EXPECT_EQ (pair.maxField.getText(), "101");
    pair.maxField.setText ("127");
    pressKey (pair.maxField, juce::KeyPress::upKey);
    EXPECT_EQ (pair.maxField.getText(), "127");

    // Neither steps across the other's stored byte.
    pair.minField.setText ("100");
    pressKey (pair.minField, juce::KeyPress::upKey);
    EXPECT_EQ (pair.minField.getText(), "100");
    pair.maxField.setText ("20");
    pressKey (pair.maxField, juce::KeyPress::downKey);
    EXPECT_EQ (pair.maxField.getText(), "20");

    // The keys change only the text.
    EXPECT_EQ (pair.minByte, 20);
    EXPECT_EQ (pair.maxByte, 100);
}

// With decimalMode off, each byte becomes one character, even a byte above 127. Reading stops at
// the first 0, so the 'x' after it is not shown. A buffer with no 0 is cut at 16 characters.
TEST (NumTextEditor, TextModeShowsNameBytesOneCharacterEach)
{
    WritesToMemory<NumTextEditor> field;
    field.setSize (130, 20);
    field.decimalMode = false;

    uint8_t name[20] = { 'C', 'a', 'f', 0xe9, ' ', 'P', 'i', 'a', 'n', 'o', 0, 'x' };
    field.setValuePtr (name);
    EXPECT_EQ (field.getText(), juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 Piano")));

    uint8_t full[20];
    std::fill (std::begin (full), std::end (full), (uint8_t) 'A');
    field.setValuePtr (full);
    EXPECT_EQ (field.getText(), juce::String::repeatedString ("A", 16));
}

// Up and Down are kept in text mode but step nothing. Leaving and losing focus with nothing typed
// leave the name bytes as they were.
TEST (NumTextEditor, TextModeLeavesArrowKeysToTheEditorAndNeverWritesANumber)
{
    WritesToMemory<NumTextEditor> field;
    field.setSize (130, 20);
    field.decimalMode = false;

    uint8_t name[16] = { 'L', 'e', 'a', 'd', ' ', '7' };
    field.setValuePtr (name);

    EXPECT_TRUE (pressKey (field, juce::KeyPress::upKey));
    EXPECT_TRUE (pressKey (field, juce::KeyPress::downKey));
    EXPECT_EQ (field.getText(), "Lead 7");

    leave (field);
    loseFocus (field);
    EXPECT_EQ (name[0], 'L');
}

struct LockedCase
{
    const char* name;
    bool disabled;
};

class NumTextEditorLocked : public testing::TestWithParam<LockedCase> {};

// The field sits in a page, so disabling the page also locks the field. Either way, nothing is
// written, keys are kept without changing the text, and a press, drag or double click moves
// neither the caret nor the selection.
TEST_P (NumTextEditorLocked, WritesNothingAndIgnoresInput)
{
    juce::Component page;
    WritesToMemory<NumTextEditor> field;
    field.setBounds (0, 0, 80, 24);
    page.addAndMakeVisible (field);

    uint8_t byte = 200;   // shown as 127, the own maximum
    field.setValuePtr (&byte);

    if (GetParam().disabled)
        page.setEnabled (false);
    else
        field.setReadOnly (true);

    leave (field);
    loseFocus (field);
    EXPECT_EQ (byte, 200);

    EXPECT_TRUE (pressKey (field, juce::KeyPress::downKey));
    EXPECT_TRUE (pressKey (field, 'a'));
    EXPECT_EQ (field.getText(), "127");

    field.setCaretPosition (1);
    field.mouseDown (SyntheticMouse::at (field, { 0.0f, 12.0f }));
    field.mouseDrag (SyntheticMouse::at (field, { 79.0f, 12.0f }, { 0.0f, 12.0f }, true));
    field.mouseDoubleClick (SyntheticMouse::at (field, { 40.0f, 12.0f }));
    EXPECT_EQ (field.getCaretPosition(), 1);
    EXPECT_TRUE (field.getHighlightedRegion().isEmpty());
}

INSTANTIATE_TEST_SUITE_P (Cases, NumTextEditorLocked, testing::Values (
    LockedCase { "ReadOnly", false },
    LockedCase { "DisabledPage", true }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (NumTextEditor, DisabledFieldIsDrawnAtSeventyPercent)
{
    WritesToMemory<NumTextEditor> field;
    field.setEnabled (false);
    // The tolerance allows for alpha being stored with limited precision.
    EXPECT_NEAR (field.getAlpha(), 0.7f, 0.005f);
    field.setEnabled (true);
    EXPECT_NEAR (field.getAlpha(), 1.0f, 0.005f);
}

TEST (NumTextEditor, UnboundFieldWritesNothingAndBindingNullUnbinds)
{
    // Unbound, leaving and losing focus have nothing to write, but Up still steps the text from 12
    // to 13.
    WritesToMemory<NumTextEditor> field;
    field.setSize (80, 24);
    field.setText ("12");
    leave (field);
    loseFocus (field);
    EXPECT_TRUE (pressKey (field, juce::KeyPress::upKey));
    EXPECT_EQ (field.getText(), "13");

    uint8_t byte = 5;
    field.setValuePtr (&byte);
    // Binding null empties the text, and a later focus loss leaves the byte the field was bound to
    // before.
    field.setValuePtr (nullptr);
    EXPECT_EQ (field.getValuePtr(), nullptr);
    EXPECT_TRUE (field.isEmpty());

    field.setText ("99");
    loseFocus (field);
    EXPECT_EQ (byte, 5);
}

TEST (NumTextEditor, DraggingSelectsFromThePressToTheDragPosition)
{
    WritesToMemory<NumTextEditor> field;
    field.setSize (80, 24);
    field.setText ("123");

    // Points are taken at caret positions, so each press or drag lands exactly on a character
    // boundary.
    const auto xOf = [&] (int index) { return (float) field.getCaretRectangleForCharIndex (index).getX(); };

    field.mouseDown (SyntheticMouse::at (field, { xOf (1), 12.0f }));
    EXPECT_EQ (field.pressIndex, 1);

    field.mouseDrag (SyntheticMouse::at (field, { xOf (3), 12.0f }, { xOf (1), 12.0f }, true));
    EXPECT_EQ (field.getHighlightedRegion(), juce::Range<int> (1, 3));

    // Dragging left of the press selects from the drag back to the press, 0 to 1, and dragIndex
    // follows the mouse.
    field.mouseDrag (SyntheticMouse::at (field, { xOf (0), 12.0f }, { xOf (1), 12.0f }, true));
    EXPECT_EQ (field.getHighlightedRegion(), juce::Range<int> (0, 1));
    EXPECT_EQ (field.dragIndex, 0);
}

TEST (NumTextEditor, LeavingWritesAStepThatGoesOnAndLosingTheFocusEndsIt)
{
    WritesToMemory<NumTextEditor> field;
    field.setSize (80, 24);
    RecordingWriter writer;
    uint8_t byte = 5;
    // Each write goes through the writer under the name given here.
    field.setWriter (&writer, "Velocity Range Max");
    field.setValuePtr (&byte);

    // 200 is stored as the limited 127 twice: the exit's write goes on as one step, and the focus
    // loss ends it.
    field.setText ("200");
    leave (field);
    loseFocus (field);

    ASSERT_EQ (writer.writes.size(), 2u);

    for (const auto& write : writer.writes)
    {
        EXPECT_EQ (write.at, &byte);
        EXPECT_EQ (write.bytes, std::vector<uint8_t> { 127 });
        EXPECT_EQ (write.what, "Velocity Range Max");
    }

    EXPECT_EQ (writer.writes[0].step, ImageWriter::Step::goesOn);
    EXPECT_EQ (writer.writes[1].step, ImageWriter::Step::ends);
    EXPECT_EQ (byte, 127);

    // A field looked at and left again writes nothing.
    leave (field);
    loseFocus (field);
    EXPECT_EQ (writer.writes.size(), 2u);
}
