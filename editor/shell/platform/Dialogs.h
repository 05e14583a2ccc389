#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

// The dialogs the main window asks through: its menus, the prompts, the
// connect dialog's alerts and the file choosers. None runs a loop of its
// own inside the caller: each call returns at once and hands the user's
// answer to its continuation on the message thread, later or (for a
// scripted answer) before it returns. Message thread only.
class Dialogs
{
public:
    struct MenuItem
    {
        juce::String text;
        bool enabled = true;
        // Shown beside the text, as "Ctrl+S"; empty for none.
        juce::String shortcut {};
    };

    using Chosen = std::function<void (int index)>;
    using Answered = std::function<void (bool ok)>;
    using FileChosen = std::function<void (std::optional<juce::File>)>;

    virtual ~Dialogs() = default;

    // Shows the items as a menu attached to the component; the index of the
    // chosen item, or -1 when the menu was dismissed. A disabled item cannot be chosen.
    virtual void showItemMenu (const std::vector<MenuItem>& items, juce::Component& attachedTo, Chosen then) = 0;

    enum class Icon { none, warning };

    // A box with the buttons "OK" and "Cancel"; true for "OK".
    virtual void askOkCancel (const juce::String& title, const juce::String& message, Icon icon, Answered then) = 0;

    // The same box without an icon.
    void askOkCancel (const juce::String& title, const juce::String& message, Answered then)
    {
        askOkCancel (title, message, Icon::none, std::move (then));
    }

    // A box with the buttons in this order; the index of the one pressed.
    // Escape presses the last.
    virtual void askChoice (const juce::String& title, const juce::String& message,
                            const juce::StringArray& buttons, Icon icon, Chosen then) = 0;

    // The same box with a warning icon.
    void askChoice (const juce::String& title, const juce::String& message, const juce::StringArray& buttons, Chosen then)
    {
        askChoice (title, message, buttons, Icon::warning, std::move (then));
    }

    // A box without an icon and with one button; nothing waits for it.
    virtual void showAlert (const juce::String& title, const juce::String& message) = 0;

    // Patterns are separated by semicolons, as in "*.qz6;*.QZ6". The choosers
    // start in the user's home folder. Empty when cancelled.
    virtual void chooseFileToOpen (const juce::String& title, const juce::String& patterns, FileChosen then) = 0;

    // Asks before an existing file is chosen. A name without one of the
    // patterns' extensions gets the first one's. Empty when cancelled.
    virtual void chooseFileToSave (const juce::String& title, const juce::String& patterns, FileChosen then) = 0;
};
