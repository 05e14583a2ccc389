// The shortcut keys in the editor's window on a real display, as the window
// system hands a key to the window: wherever the focus is after the user's
// clicks, a key that no focused field uses reaches the window's commands.
#include "EditorWindowShell.h"

#include "pages/GlobalContent.h"
#include "shell/keys/Shortcuts.h"

// Xlib's name for a key event, not the framework's class.
#undef KeyPress

namespace
{
    using juce::KeyPress;
    using juce::ModifierKeys;

    // A letter with Ctrl as the window system reports it: the control
    // character as its text, the letter in upper case while Shift is held.
    KeyPress ctrlKey (char letter, bool shift = false)
    {
        const auto modifiers = shift ? ModifierKeys::ctrlModifier | ModifierKeys::shiftModifier : ModifierKeys::ctrlModifier;
        return KeyPress (shift ? letter - 'a' + 'A' : letter, modifiers, static_cast<juce::juce_wchar> (letter - 'a' + 1));
    }

    KeyPress typed (char character)     { return KeyPress (character, {}, static_cast<juce::juce_wchar> (character)); }

    juce::String describe (juce::Component* c)
    {
        if (c == nullptr)
            return "nothing";

        return juce::String (typeid (*c).name()) + " \"" + c->getComponentID() + "\"";
    }

    class ShortcutWindow : public EditorWindowShell
    {
    protected:
        // The key, and what it set off: the focus's loss and the command posted after it.
        void press (const KeyPress& key)
        {
            window->getPeer()->handleKeyPress (key);
            ASSERT_TRUE (deliverPostedMessages());
        }

        // One byte of a user multi's zone settings, changed as a page would.
        void editAByte()
        {
            auto& b = ShellTesting::currentImageOf (*shown).bank.multis[20].zones[1].bytes[40];
            b = static_cast<uint8_t> (b + 1);
        }

        // The number field under a point of the main component.
        NumTextEditor* fieldAt (juce::Point<int> at) const
        {
            auto* hit = shown->getComponentAt (at);
            auto* field = dynamic_cast<NumTextEditor*> (hit);
            return field != nullptr ? field : (hit != nullptr ? hit->findParentComponentOfClass<NumTextEditor>() : nullptr);
        }

        // A user multi, whose zone pages can be edited, on the Zones tab:
        // its velocity minimum's field.
        NumTextEditor& velocityMinimumOfAUserMulti()
        {
            auto& panel = ShellTesting::editPanelOf (*shown);
            chooseRow (panel.getMultiSelector(), 9);
            click ({ 102, 312 });

            auto* field = fieldAt ({ 700, 195 });

            if (field == nullptr || ! field->isShowing() || field->isReadOnly())
                throw std::logic_error ("no editable velocity field");

            return *field;
        }

        // The Global Settings page's Transposition: its box and its byte.
        CustomComboBox& transpositionBox() const
        {
            auto* hit = shown->getComponentAt (juce::Point<int> (450, 100));
            auto* box = dynamic_cast<CustomComboBox*> (hit);
            box = box != nullptr || hit == nullptr ? box : hit->findParentComponentOfClass<CustomComboBox>();

            if (box == nullptr)
                throw std::logic_error ("no Transposition box");

            return *box;
        }

        uint8_t transposition() const
        {
            return ShellTesting::currentImageOf (*shown).global.bytes[GlobalContent::byteOffsets[0]];
        }

        // The Edit menu's items, as the user sees them, dismissed.
        juce::String editMenu()
        {
            dialogs->asked.clear();
            dialogs->choose (-1);
            click ({ 225, 29 });
            EXPECT_TRUE (pumpMessagesUntil ([&] { return dialogs->exhausted(); }));
            const auto shownItems = dialogs->asked.empty() ? juce::String() : dialogs->asked.back().detail;
            dialogs->asked.clear();
            return shownItems;
        }

        // Ctrl+S opens the save chooser (nothing remembered yet), cancelled.
        bool saveKeyReachesTheWindow()
        {
            dialogs->cancelChooser();
            press (ctrlKey ('s'));
            return dialogs->takeAsked() == std::vector<juce::String> { "save:Save File:*.qz6;*.QZ6" };
        }
    };
}

TEST_F (ShortcutWindow, EachShortcutRunsItsMenuItemsCommand)
{
    dialogs->cancelChooser();
    press (ctrlKey ('o'));
    EXPECT_EQ (dialogs->takeAsked(), std::vector<juce::String> { "open:Load File:*.qz6;*.QZ6" });

    dialogs->cancelChooser();
    press (ctrlKey ('s'));
    EXPECT_EQ (dialogs->takeAsked(), std::vector<juce::String> { "save:Save File:*.qz6;*.QZ6" });

    dialogs->cancelChooser();
    press (ctrlKey ('s', true));
    EXPECT_EQ (dialogs->takeAsked(), std::vector<juce::String> { "save:Save File:*.qz6;*.QZ6" });

    press (KeyPress (KeyPress::F1Key));
    ASSERT_EQ (opener->opened.size(), 1u);
    EXPECT_EQ (opener->opened[0], DataFolder::manual());

    // Nothing to take back, nothing edited: undo and redo change nothing.
    for (const auto& key : { ctrlKey ('z'), ctrlKey ('z', true), ctrlKey ('y') })
        press (key);

    EXPECT_FALSE (ShellTesting::editedSinceAFreshStart (*shown));
    EXPECT_TRUE (dialogs->takeAsked().empty());
    EXPECT_EQ (quitCalls, 0);

    // Nothing edited: Ctrl+Q quits at once, as File > Exit does.
    press (ctrlKey ('q'));
    EXPECT_EQ (quitCalls, 1);
}

TEST_F (ShortcutWindow, SaveAfterASaveWritesTheRememberedFileWithoutAChooser)
{
    const auto file = files.file ("kept.qz6");
    dialogs->pick (file);
    press (ctrlKey ('s'));
    ASSERT_EQ (dialogs->takeAsked(), std::vector<juce::String> { "save:Save File:*.qz6;*.QZ6" });
    ASSERT_TRUE (file.existsAsFile());
    press (KeyPress (KeyPress::returnKey));
    ASSERT_TRUE (ShellTesting::noBoxShown (*shown));

    editAByte();
    press (ctrlKey ('s'));
    EXPECT_TRUE (dialogs->takeAsked().empty()) << "a chooser for the remembered file";
    auto saved = ShellTesting::imageFromFile (file);
    ASSERT_NE (saved, nullptr);
    EXPECT_TRUE (ShellTesting::sameSettings (*saved, ShellTesting::currentImageOf (*shown)));

    // Save As asks again.
    press (KeyPress (KeyPress::returnKey));
    ASSERT_TRUE (ShellTesting::noBoxShown (*shown));
    dialogs->cancelChooser();
    press (ctrlKey ('s', true));
    EXPECT_EQ (dialogs->takeAsked(), std::vector<juce::String> { "save:Save File:*.qz6;*.QZ6" });
}

TEST_F (ShortcutWindow, ExitAfterAnEditGoesThroughTheExitPrompt)
{
    editAByte();
    dialogs->answer (false);
    press (ctrlKey ('q'));
    EXPECT_EQ (dialogs->takeAsked(), std::vector<juce::String> { "prompt:Info:Would you like to save the edited Multi and Global settings?" });
    EXPECT_EQ (quitCalls, 1);
    EXPECT_TRUE (workingCopy().existsAsFile());
}

TEST_F (ShortcutWindow, KeysReachTheWindowWhereverTheUserClicked)
{
    EXPECT_TRUE (saveKeyReachesTheWindow()) << "before any click, focus on " << describe (juce::Component::getCurrentlyFocusedComponent());

    const struct { const char* what; juce::Point<int> at; } places[] = {
        { "the title strip's empty part", { 900, 30 } },
        { "the Edit Mode panel's background", { 800, 340 } },
        { "the surface's background", { 1100, 500 } },
        { "a knob's value box", { 187, 487 } },
        { "the Global Settings tab", { 85, 98 } },
        { "the Edit menu's button", { 225, 29 } },
    };

    for (const auto& place : places)
    {
        if (juce::String (place.what).contains ("menu"))
            dialogs->choose (-1);

        click (place.at);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return dialogs->exhausted(); }));
        dialogs->takeAsked();
        EXPECT_TRUE (saveKeyReachesTheWindow()) << "after a click on " << place.what << ", focus on "
                                                << describe (juce::Component::getCurrentlyFocusedComponent());
    }

    // A combo box's list opened and closed again.
    chooseRow (transpositionBox(), 0);
    EXPECT_TRUE (saveKeyReachesTheWindow()) << "after a choice in a list, focus on "
                                            << describe (juce::Component::getCurrentlyFocusedComponent());

    // A number field with the focus, and after Return, which takes it from every component.
    auto& field = velocityMinimumOfAUserMulti();
    click (centreOf (field));
    ASSERT_TRUE (field.hasKeyboardFocus (false));
    EXPECT_TRUE (saveKeyReachesTheWindow()) << "from a focused number field";

    click (centreOf (field));
    press (KeyPress (KeyPress::returnKey));
    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr);
    EXPECT_TRUE (saveKeyReachesTheWindow()) << "with nothing focused";

    // The on-screen keyboard, which plays notes from letter keys without Ctrl.
    click ({ 700, 660 });
    EXPECT_TRUE (saveKeyReachesTheWindow()) << "after a click on the on-screen keyboard, focus on "
                                            << describe (juce::Component::getCurrentlyFocusedComponent());
}

TEST_F (ShortcutWindow, AValueTypedIntoAFieldIsWrittenBeforeTheShortcutRuns)
{
    auto& field = velocityMinimumOfAUserMulti();
    click (centreOf (field));
    ASSERT_TRUE (field.hasKeyboardFocus (false));
    auto* byte = field.getValuePtr();
    ASSERT_NE (byte, nullptr);

    field.selectAll();
    press (typed ('4'));
    press (typed ('2'));
    ASSERT_EQ (field.getText(), "42");
    ASSERT_NE (*byte, 42);

    const auto file = files.file ("typed.qz6");
    dialogs->pick (file);
    press (ctrlKey ('s'));
    EXPECT_EQ (*byte, 42);

    auto saved = ShellTesting::imageFromFile (file);
    ASSERT_NE (saved, nullptr);
    const auto offset = byte - reinterpret_cast<uint8_t*> (&ShellTesting::currentImageOf (*shown));
    ASSERT_GE (offset, 0);
    ASSERT_LT (offset, (std::ptrdiff_t) sizeof (SettingsImage));
    EXPECT_EQ (reinterpret_cast<uint8_t*> (saved.get())[offset], 42) << offset;
}

TEST_F (ShortcutWindow, AFieldTakesBackItsOwnTypingBeforeTheWindowsHistory)
{
    auto& field = velocityMinimumOfAUserMulti();
    click (centreOf (field));
    const auto shownBefore = field.getText();
    auto* byte = field.getValuePtr();
    const auto byteBefore = *byte;

    field.moveCaretToEnd();
    press (KeyPress (KeyPress::backspaceKey));
    ASSERT_NE (field.getText(), shownBefore);

    press (ctrlKey ('z'));
    EXPECT_EQ (field.getText(), shownBefore);
    EXPECT_TRUE (field.hasKeyboardFocus (false)) << "the field's own undo keeps the focus";
    EXPECT_EQ (*byte, byteBefore);

    // Nothing of its own left: the keys go on to the window, which has nothing to take back.
    press (ctrlKey ('z'));
    EXPECT_EQ (field.getText(), shownBefore);
    EXPECT_EQ (*byte, byteBefore);
}

TEST_F (ShortcutWindow, NoShortcutActsWhileABoxCoversTheWindow)
{
    shown->showMessageWindow ("Info", "A message.");
    ASSERT_FALSE (ShellTesting::noBoxShown (*shown));

    for (const auto& key : { ctrlKey ('o'), ctrlKey ('s'), ctrlKey ('s', true), ctrlKey ('q'), KeyPress (KeyPress::F1Key) })
        press (key);

    EXPECT_TRUE (dialogs->takeAsked().empty());
    EXPECT_TRUE (opener->opened.empty());
    EXPECT_EQ (quitCalls, 0);
    EXPECT_FALSE (ShellTesting::noBoxShown (*shown));

    // Closed, the keys act again.
    press (KeyPress (KeyPress::returnKey));
    ASSERT_TRUE (ShellTesting::noBoxShown (*shown));
    EXPECT_TRUE (saveKeyReachesTheWindow());
}

TEST_F (ShortcutWindow, NoShortcutActsWhileTheAboutBoxShows)
{
    dialogs->choose (1);
    click ({ 365, 29 });
    ASSERT_TRUE (pumpMessagesUntil ([&] { return window->getVersionWindow() != nullptr; }));

    press (ctrlKey ('o'));
    press (KeyPress (KeyPress::F1Key));
    EXPECT_EQ (dialogs->takeAsked(), std::vector<juce::String> { "menu:Help:View help|About" });
    EXPECT_TRUE (opener->opened.empty());
}

TEST_F (ShortcutWindow, UndoAndRedoKeysTakeBackAndMakeAgainAChoice)
{
    const auto before = transposition();
    const auto shownBefore = transpositionBox().getText();
    ASSERT_EQ (editMenu(), "[Undo]|[Redo]");

    chooseRow (transpositionBox(), 1);
    const auto after = transposition();
    const auto shownAfter = transpositionBox().getText();
    ASSERT_NE (after, before);
    EXPECT_EQ (editMenu(), "Undo Transposition|[Redo]");

    press (ctrlKey ('z'));
    EXPECT_EQ (transposition(), before);
    EXPECT_EQ (transpositionBox().getText(), shownBefore);
    EXPECT_EQ (editMenu(), "[Undo]|Redo Transposition");
    EXPECT_FALSE (ShellTesting::editedSinceAFreshStart (*shown));

    press (ctrlKey ('z', true));
    EXPECT_EQ (transposition(), after);
    EXPECT_EQ (transpositionBox().getText(), shownAfter);

    press (ctrlKey ('z'));
    EXPECT_EQ (transposition(), before);

    press (ctrlKey ('y'));
    EXPECT_EQ (transposition(), after);
    EXPECT_EQ (transpositionBox().getText(), shownAfter);
    EXPECT_EQ (editMenu(), "Undo Transposition|[Redo]");
}

TEST_F (ShortcutWindow, TheEditMenusItemsTakeBackAndMakeAgainAChoice)
{
    const auto before = transposition();
    chooseRow (transpositionBox(), 1);
    const auto after = transposition();
    ASSERT_NE (after, before);

    dialogs->choose (0);
    click ({ 225, 29 });
    ASSERT_TRUE (pumpMessagesUntil ([&] { return dialogs->exhausted(); }));
    EXPECT_EQ (transposition(), before);

    dialogs->choose (1);
    click ({ 225, 29 });
    ASSERT_TRUE (pumpMessagesUntil ([&] { return dialogs->exhausted(); }));
    EXPECT_EQ (transposition(), after);
}
