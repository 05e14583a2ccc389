// The table of shortcuts, the keys as the window system reports them, and
// the listener that runs their commands.
#include <gtest/gtest.h>

#include "controls/NumTextEditor.h"
#include "shell/keys/ShortcutKeys.h"
#include "shell/keys/Shortcuts.h"
#include "support/MessageLoop.h"

#include <vector>

namespace
{
    using Shortcuts::Command;
    using juce::KeyPress;
    using juce::ModifierKeys;

    // As the window system reports a letter with Ctrl: the control character
    // as its text, the letter in upper case while Shift is held.
    KeyPress reported (const KeyPress& key)
    {
        const int code = key.getKeyCode();

        // Only a letter held with Ctrl is rewritten; F1, Return and keys without Ctrl come back
        // exactly as given.
        if (! key.getModifiers().isCtrlDown() || code < 'a' || code > 'z')
            return key;

        // For Ctrl+Shift+S the key code 's' becomes 'S', and the text becomes 's' - 'a' + 1 = 19,
        // which is 0x13, the control character used in the literal keys below.
        const auto shifted = key.getModifiers().isShiftDown() ? code - 'a' + 'A' : code;
        return KeyPress (shifted, key.getModifiers(), static_cast<juce::juce_wchar> (code - 'a' + 1));
    }

    // Collects the text of each table entry for the command, in table order, joined with "|"; a
    // command with no entry gives an empty string.
    juce::String keysOf (Command command)
    {
        juce::StringArray texts;

        for (const auto& shortcut : Shortcuts::all())
            if (shortcut.command == command)
                texts.add (Shortcuts::textOf (shortcut.key));

        return texts.joinIntoString ("|");
    }
}

TEST (Shortcuts, EachCommandHasItsKeys)
{
    EXPECT_EQ (keysOf (Command::load), "Ctrl+O");
    EXPECT_EQ (keysOf (Command::save), "Ctrl+S");
    EXPECT_EQ (keysOf (Command::saveAs), "Ctrl+Shift+S");
    EXPECT_EQ (keysOf (Command::undo), "Ctrl+Z");
    // Redo has two entries, so the table's order shows here: Ctrl+Shift+Z comes before Ctrl+Y.
    EXPECT_EQ (keysOf (Command::redo), "Ctrl+Shift+Z|Ctrl+Y");
    EXPECT_EQ (keysOf (Command::exit), "Ctrl+Q");
    EXPECT_EQ (keysOf (Command::help), "F1");

    // The menus show a command's first key.
    EXPECT_EQ (Shortcuts::textOf (Command::redo), "Ctrl+Shift+Z");
    EXPECT_EQ (Shortcuts::textOf (Command::help), "F1");
}

TEST (Shortcuts, KeysAsTheWindowSystemReportsThemFindTheirCommand)
{
    for (const auto& shortcut : Shortcuts::all())
    {
        // Each table key is passed through reported first, so the lookup is checked against keys
        // as they arrive from the window system, not as the table writes them.
        const auto key = reported (shortcut.key);
        EXPECT_EQ (Shortcuts::commandFor (key), shortcut.command) << key.getTextDescription();
    }

    const auto ctrlShift = ModifierKeys::ctrlModifier | ModifierKeys::shiftModifier;
    // The same text 0x13 with two different codes: the upper-case code and Shift pick Save As, the
    // lower-case code with Ctrl alone picks Save.
    EXPECT_EQ (Shortcuts::commandFor (KeyPress ('S', ctrlShift, 0x13)), Command::saveAs);
    EXPECT_EQ (Shortcuts::commandFor (KeyPress ('s', ModifierKeys::ctrlModifier, 0x13)), Command::save);
    // 0x1a is 'z' - 'a' + 1 = 26, the text Ctrl+Shift+Z arrives with.
    EXPECT_EQ (Shortcuts::commandFor (KeyPress ('Z', ctrlShift, 0x1a)), Command::redo);
}

TEST (Shortcuts, OtherKeysAreNoShortcut)
{
    // Each key differs from a shortcut in one way: no Ctrl, Alt added, a letter or function key
    // not in the table, Shift on F1, or a plain key.
    const KeyPress others[] = {
        KeyPress ('s', {}, 's'),
        KeyPress ('S', ModifierKeys::shiftModifier, 'S'),
        KeyPress ('s', ModifierKeys::ctrlModifier | ModifierKeys::altModifier, 0),
        KeyPress ('w', ModifierKeys::ctrlModifier, 0x17),
        KeyPress ('q', ModifierKeys::altModifier, 'q'),
        KeyPress (KeyPress::F2Key),
        KeyPress (KeyPress::F1Key, ModifierKeys::shiftModifier, 0),
        KeyPress (KeyPress::returnKey),
        KeyPress (KeyPress::escapeKey),
    };

    for (const auto& key : others)
        EXPECT_FALSE (Shortcuts::commandFor (key).has_value()) << key.getTextDescription();
}

// The field leaves every shortcut of the table to the window while it has
// nothing typed, and keeps undo and redo while it has.
TEST (Shortcuts, EveryShortcutPassesANumberFieldWithNothingTyped)
{
    // The field shows 40 as "40", so the digit typed below makes "401".
    uint8_t byte = 40;
    NumTextEditor field;
    field.setSize (80, 24);
    field.setValuePtr (&byte);

    for (const auto& shortcut : Shortcuts::all())
        EXPECT_FALSE (field.keyPressed (reported (shortcut.key))) << Shortcuts::textOf (shortcut.key);

    for (const auto& shortcut : Shortcuts::all())
    {
        // Shown afresh, then a digit typed.
        field.setValuePtr (&byte);
        field.keyPressed (KeyPress ('1', {}, '1'));
        ASSERT_EQ (field.getText(), "401");

        // Once something is typed, the field keeps only undo and redo; keyPressed returns false
        // for every other shortcut, leaving it to the window.
        const bool history = shortcut.command == Command::undo || shortcut.command == Command::redo;
        EXPECT_EQ (field.keyPressed (reported (shortcut.key)), history) << Shortcuts::textOf (shortcut.key);
    }
}

namespace
{
    struct Listening
    {
        juce::Component window, owner;
        // keys is built on owner, which is a child of window; the presses below name window as the
        // component they came from.
        ShortcutKeys keys { owner };
        std::vector<Command> ran;
        // canRun answers with free; the tests set it false to stand for something holding the
        // window.
        bool free = true;

        Listening()
        {
            window.addChildComponent (owner);
            keys.outlets.canRun = [this] { return free; };
            keys.outlets.run = [this] (Command command) { ran.push_back (command); };
        }
    };
}

TEST (ShortcutKeys, RunsTheCommandOfAShortcutOnly)
{
    Listening listening;

    // keyPressed returns true for a shortcut at once, but its command is posted and runs only when
    // messages are delivered.
    EXPECT_TRUE (listening.keys.keyPressed (reported (KeyPress ('s', ModifierKeys::ctrlModifier, 0)), &listening.window));
    EXPECT_TRUE (listening.keys.keyPressed (KeyPress (KeyPress::F1Key), &listening.window));
    EXPECT_FALSE (listening.keys.keyPressed (KeyPress ('s', {}, 's'), &listening.window));
    EXPECT_FALSE (listening.keys.keyPressed (KeyPress (KeyPress::returnKey), &listening.window));

    // Once the focus has gone from the field that had it.
    EXPECT_TRUE (listening.ran.empty());
    deliverPostedMessages();
    EXPECT_EQ (listening.ran, (std::vector<Command> { Command::save, Command::help }));
}

TEST (ShortcutKeys, RunsNothingWhileTheOwnerSaysNo)
{
    Listening listening;
    listening.free = false;

    EXPECT_FALSE (listening.keys.keyPressed (reported (KeyPress ('q', ModifierKeys::ctrlModifier, 0)), &listening.window));
    EXPECT_TRUE (listening.ran.empty());

    listening.free = true;
    EXPECT_TRUE (listening.keys.keyPressed (reported (KeyPress ('q', ModifierKeys::ctrlModifier, 0)), &listening.window));
    deliverPostedMessages();
    EXPECT_EQ (listening.ran, (std::vector<Command> { Command::exit }));

    // What holds the window by the time the command would run stops it too.
    EXPECT_TRUE (listening.keys.keyPressed (reported (KeyPress ('q', ModifierKeys::ctrlModifier, 0)), &listening.window));
    // canRun is asked again when the posted command would run: this key was taken while free was
    // true, yet free is false at delivery, so exit does not run a second time.
    listening.free = false;
    deliverPostedMessages();
    EXPECT_EQ (listening.ran, (std::vector<Command> { Command::exit }));
}

TEST (ShortcutKeys, NothingRunsOnceTheKeysHaveGone)
{
    std::vector<Command> ran;
    {
        Listening listening;
        // The outlet writes to a vector outside the scope, so it can still be checked after
        // listening is destroyed with a command posted.
        listening.keys.outlets.run = [&ran] (Command command) { ran.push_back (command); };
        EXPECT_TRUE (listening.keys.keyPressed (KeyPress (KeyPress::F1Key), &listening.window));
    }

    // A command posted by keys runs nothing once keys has been destroyed.
    deliverPostedMessages();
    EXPECT_TRUE (ran.empty());
}
