#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

// The editor's keyboard shortcuts: the keys of each command and the text its
// menu item shows beside it. The key handling and the menus both read them
// here, so the two cannot disagree. Constant data; any thread.
namespace Shortcuts
{
    enum class Command { load, save, saveAs, undo, redo, exit, help };

    struct Shortcut
    {
        Command command;
        juce::KeyPress key;
    };

    // Every shortcut; a command's first key is the one its menu item shows.
    const std::vector<Shortcut>& all();

    // The command of a key press; none for a key that is no shortcut.
    std::optional<Command> commandFor (const juce::KeyPress& key);

    // As the menus show it: "Ctrl+Shift+S", "F1".
    juce::String textOf (const juce::KeyPress& key);
    // The text of the command's first key.
    juce::String textOf (Command command);
}
