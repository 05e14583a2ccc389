/*
 * Holds a fixed table of command and key pairs, built once on first use. Lookups by key or by
 * command scan the table in order, so for a command with two keys, such as redo, the first one
 * listed (Ctrl+Shift+Z) is the one textOf shows.
 */
#include "shell/keys/Shortcuts.h"

namespace Shortcuts
{
    namespace
    {
        juce::KeyPress ctrl (char key)          { return juce::KeyPress (key, juce::ModifierKeys::ctrlModifier, 0); }
        juce::KeyPress ctrlShift (char key)     { return juce::KeyPress (key, juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0); }

        // Function keys F1 to F12 are named by their offset from F1Key, so F1Key plus 4 gives
        // "F5". Any other code is shown as its character in upper case, so 's' gives "S".
        juce::String keyName (int keyCode)
        {
            for (int n = 1; n <= 12; ++n)
                if (keyCode == juce::KeyPress::F1Key + n - 1)
                    return "F" + juce::String (n);

            return juce::String::charToString (static_cast<juce::juce_wchar> (keyCode)).toUpperCase();
        }
    }

    const std::vector<Shortcut>& all()
    {
        static const std::vector<Shortcut> shortcuts {
            { Command::load,   ctrl ('o') },
            { Command::save,   ctrl ('s') },
            { Command::saveAs, ctrlShift ('s') },
            { Command::undo,   ctrl ('z') },
            { Command::redo,   ctrlShift ('z') },
            { Command::redo,   ctrl ('y') },
            { Command::exit,   ctrl ('q') },
            { Command::help,   juce::KeyPress (juce::KeyPress::F1Key) },
        };

        return shortcuts;
    }

    // The framework's comparison ignores the letter's case, which the
    // window system reports in upper case while Shift is held.
    std::optional<Command> commandFor (const juce::KeyPress& key)
    {
        for (const auto& shortcut : all())
            if (shortcut.key == key)
                return shortcut.command;

        return std::nullopt;
    }

    juce::String textOf (const juce::KeyPress& key)
    {
        const auto modifiers = key.getModifiers();
        juce::String text;

        // Modifiers are always written in the same order, Ctrl then Alt then Shift, so ctrlShift
        // ('s') gives "Ctrl+Shift+S".
        if (modifiers.isCtrlDown())
            text << "Ctrl+";

        if (modifiers.isAltDown())
            text << "Alt+";

        if (modifiers.isShiftDown())
            text << "Shift+";

        return text + keyName (key.getKeyCode());
    }

    juce::String textOf (Command command)
    {
        for (const auto& shortcut : all())
            if (shortcut.command == command)
                return textOf (shortcut.key);

        // A command with no key in the table gets an empty text.
        return {};
    }
}
