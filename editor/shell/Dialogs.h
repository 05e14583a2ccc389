#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The dialogs the main window asks through: its menus, the exit prompt and
// the file choosers. Each call returns when the user has answered.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // Shows the items as a menu attached to the component; the index of the
    // chosen item, or -1 when the menu was dismissed.
    virtual int showMenu (const juce::StringArray& items, juce::Component& attachedTo) = 0;

    // A modal box without an icon, with the buttons "OK" and "Cancel"; true for "OK".
    virtual bool askOkCancel (const juce::String& title, const juce::String& message) = 0;

    // Patterns are separated by semicolons, as in "*.qz6;*.QZ6". Empty when cancelled.
    virtual std::optional<juce::File> chooseFileToOpen (const juce::String& title, const juce::String& patterns) = 0;

    // Asks before an existing file is chosen. Empty when cancelled.
    virtual std::optional<juce::File> chooseFileToSave (const juce::String& title, const juce::String& patterns) = 0;
};
