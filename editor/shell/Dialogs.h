#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

// The dialogs the main window asks through: its menus, the exit prompt, the
// connect dialog's alerts and the file choosers. Each call but showAlert
// returns when the user has answered.
class Dialogs
{
public:
    struct MenuItem
    {
        juce::String text;
        bool enabled = true;
    };

    virtual ~Dialogs() = default;

    // Shows the items as a menu attached to the component; the index of the
    // chosen item, or -1 when the menu was dismissed. A disabled item cannot be chosen.
    virtual int showItemMenu (const std::vector<MenuItem>& items, juce::Component& attachedTo) = 0;

    // A menu whose items are all enabled.
    int showMenu (const juce::StringArray& items, juce::Component& attachedTo)
    {
        std::vector<MenuItem> all;

        for (const auto& item : items)
            all.push_back ({ item, true });

        return showItemMenu (all, attachedTo);
    }

    enum class Icon { none, warning };

    // A modal box with the buttons "OK" and "Cancel"; true for "OK".
    virtual bool askOkCancel (const juce::String& title, const juce::String& message, Icon icon) = 0;

    // The same box without an icon.
    bool askOkCancel (const juce::String& title, const juce::String& message)
    {
        return askOkCancel (title, message, Icon::none);
    }

    // A box without an icon and with one button, shown without waiting for it.
    virtual void showAlert (const juce::String& title, const juce::String& message) = 0;

    // Patterns are separated by semicolons, as in "*.qz6;*.QZ6". The choosers
    // start in the user's home folder. Empty when cancelled.
    virtual std::optional<juce::File> chooseFileToOpen (const juce::String& title, const juce::String& patterns) = 0;

    // Asks before an existing file is chosen. A name without one of the
    // patterns' extensions gets the first one's. Empty when cancelled.
    virtual std::optional<juce::File> chooseFileToSave (const juce::String& title, const juce::String& patterns) = 0;
};
