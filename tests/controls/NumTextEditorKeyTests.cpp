// Which keys a number field keeps and which it leaves to the window: the
// window's shortcuts go on unless the field has typing of its own to take back.
#include <gtest/gtest.h>

#include "controls/NumTextEditor.h"
#include "support/MemoryWriter.h"

namespace
{
    using juce::KeyPress;
    using juce::ModifierKeys;

    // As the window system reports a letter with Ctrl: the control character
    // as its text, the letter in upper case while Shift is held.
    KeyPress ctrl (char letter)
    {
        return KeyPress (letter, ModifierKeys::ctrlModifier, static_cast<juce::juce_wchar> (letter - 'a' + 1));
    }

    KeyPress ctrlShift (char letter)
    {
        return KeyPress (letter - 'a' + 'A', ModifierKeys::ctrlModifier | ModifierKeys::shiftModifier,
                         static_cast<juce::juce_wchar> (letter - 'a' + 1));
    }

    KeyPress typed (char character)     { return KeyPress (character, {}, static_cast<juce::juce_wchar> (character)); }

    // A field bound to a byte, as a page shows it.
    struct BoundField
    {
        explicit BoundField (uint8_t value) : byte (value)
        {
            field.setSize (80, 24);
            field.setValuePtr (&byte);
        }

        uint8_t byte;
        WritesToMemory<NumTextEditor> field;
    };

    const KeyPress undoKey = ctrl ('z');
    const KeyPress redoKeys[] = { ctrlShift ('z'), ctrl ('y') };
}

TEST (NumTextEditorKeys, TheWindowsShortcutsGoOnFromAFieldWithNothingTyped)
{
    BoundField bound (12);

    for (const auto& key : { ctrl ('o'), ctrl ('s'), ctrlShift ('s'), ctrl ('q'), ctrl ('z'), ctrlShift ('z'), ctrl ('y'),
                             KeyPress (KeyPress::F1Key) })
    {
        EXPECT_FALSE (bound.field.keyPressed (key)) << key.getTextDescription();
        EXPECT_EQ (bound.field.getText(), "12") << key.getTextDescription();
    }

    EXPECT_EQ (bound.byte, 12);
}

TEST (NumTextEditorKeys, TheFieldKeepsItsOwnKeys)
{
    BoundField bound (12);
    auto& field = bound.field;

    // Editing, the caret and its own clipboard keys, and every other key that
    // is no shortcut, stop in the field.
    for (const auto& key : { KeyPress (KeyPress::leftKey), KeyPress (KeyPress::rightKey), KeyPress (KeyPress::homeKey),
                             KeyPress (KeyPress::endKey), KeyPress (KeyPress::upKey), KeyPress (KeyPress::downKey),
                             ctrl ('a'), ctrl ('c'), typed ('a'), typed ('z'), KeyPress (KeyPress::escapeKey),
                             KeyPress (KeyPress::tabKey), KeyPress (KeyPress::spaceKey) })
        EXPECT_TRUE (field.keyPressed (key)) << key.getTextDescription();

    field.setText ("12", true);
    field.moveCaretToEnd();
    EXPECT_TRUE (field.keyPressed (typed ('5')));
    EXPECT_EQ (field.getText(), "125");
    EXPECT_TRUE (field.keyPressed (KeyPress (KeyPress::backspaceKey)));
    EXPECT_EQ (field.getText(), "12");
    field.setCaretPosition (0);
    EXPECT_TRUE (field.keyPressed (KeyPress (KeyPress::deleteKey)));
    EXPECT_EQ (field.getText(), "2");
}

TEST (NumTextEditorKeys, UndoTakesBackTheFieldsOwnTypingFirst)
{
    BoundField bound (12);
    auto& field = bound.field;

    EXPECT_TRUE (field.keyPressed (typed ('5')));
    ASSERT_EQ (field.getText(), "125");

    // Redo while the typing is still there has nothing to make again: kept.
    for (const auto& redo : redoKeys)
        EXPECT_TRUE (field.keyPressed (redo)) << redo.getTextDescription();

    EXPECT_TRUE (field.keyPressed (undoKey));
    EXPECT_EQ (field.getText(), "12");

    // Nothing of its own is left: the window's history takes the keys.
    EXPECT_FALSE (field.keyPressed (undoKey));

    for (const auto& redo : redoKeys)
        EXPECT_FALSE (field.keyPressed (redo)) << redo.getTextDescription();

    EXPECT_EQ (field.getText(), "12");
    EXPECT_EQ (bound.byte, 12);
}

TEST (NumTextEditorKeys, UndoTakesBackAStepOfTheArrowKeys)
{
    BoundField bound (12);
    auto& field = bound.field;

    EXPECT_TRUE (field.keyPressed (KeyPress (KeyPress::upKey)));
    ASSERT_EQ (field.getText(), "13");

    EXPECT_TRUE (field.keyPressed (undoKey));
    EXPECT_EQ (field.getText(), "12");
    EXPECT_FALSE (field.keyPressed (undoKey));
    EXPECT_EQ (bound.byte, 12);
}

TEST (NumTextEditorKeys, AFieldWrittenBackHasNothingOfItsOwnToTakeBack)
{
    BoundField bound (12);
    auto& field = bound.field;

    field.keyPressed (typed ('0'));
    ASSERT_EQ (field.getText(), "120");
    field.onFocusLost();
    ASSERT_EQ (bound.byte, 120);

    EXPECT_FALSE (field.keyPressed (undoKey));
    EXPECT_EQ (field.getText(), "120");
}

TEST (NumTextEditorKeys, ALockedFieldLeavesTheShortcutsAndStillStopsTheRest)
{
    for (const bool disabled : { false, true })
    {
        SCOPED_TRACE (disabled ? "disabled" : "read-only");
        BoundField bound (12);
        auto& field = bound.field;

        if (disabled)
            field.setEnabled (false);
        else
            field.setReadOnly (true);

        for (const auto& key : { ctrl ('s'), ctrl ('z'), ctrl ('y'), KeyPress (KeyPress::F1Key) })
            EXPECT_FALSE (field.keyPressed (key)) << key.getTextDescription();

        for (const auto& key : { typed ('a'), typed ('5'), KeyPress (KeyPress::downKey), KeyPress (KeyPress::backspaceKey) })
            EXPECT_TRUE (field.keyPressed (key)) << key.getTextDescription();

        EXPECT_EQ (field.getText(), "12");
    }
}

TEST (NumTextEditorKeys, ANameFieldTakesBackItsTypingThenLeavesUndoToTheWindow)
{
    WritesToMemory<NumTextEditor> name;
    name.decimalMode = false;
    name.setInputRestrictions (16);
    name.setSize (130, 20);
    name.setText ("Piano", true);
    name.moveCaretToEnd();

    EXPECT_FALSE (name.keyPressed (undoKey)) << "nothing typed yet";

    EXPECT_TRUE (name.keyPressed (typed ('x')));
    ASSERT_EQ (name.getText(), "Pianox");
    EXPECT_TRUE (name.keyPressed (undoKey));
    EXPECT_EQ (name.getText(), "Piano");
    EXPECT_FALSE (name.keyPressed (undoKey));
    EXPECT_EQ (name.getText(), "Piano");
}
