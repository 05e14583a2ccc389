#pragma once

#include "shell/platform/ChooserNameFocus.h"
#include "shell/platform/Dialogs.h"

#include <memory>

// The dialogs of the program: the framework's popup menu, alert windows and
// file choosers, each shown without a modal loop of its own.
class FrameworkDialogs : public Dialogs
{
public:
    void showItemMenu (const std::vector<MenuItem>& items, juce::Component& attachedTo, Chosen then) override;

    // The menu shown for the items, each with its shortcut's text beside it:
    // item ids are their indices plus 1.
    static juce::PopupMenu menuFor (const std::vector<MenuItem>& items);

    using Dialogs::askOkCancel;
    void askOkCancel (const juce::String& title, const juce::String& message, Icon icon, Answered then) override;
    using Dialogs::askChoice;
    void askChoice (const juce::String& title, const juce::String& message, const juce::StringArray& buttons,
                    Icon icon, Chosen then) override;
    void showAlert (const juce::String& title, const juce::String& message) override;
    void chooseFileToOpen (const juce::String& title, const juce::String& patterns, FileChosen then) override;
    void chooseFileToSave (const juce::String& title, const juce::String& patterns, FileChosen then) override;

private:
    // The chooser shown last; it lives until the next one, or until these
    // dialogs go, which closes it without an answer.
    std::unique_ptr<juce::FileChooser> chooser;
    // While a save chooser shows: its name field gets the focus.
    std::unique_ptr<ChooserNameFocus> nameFocus;

    void launch (const juce::String& title, const juce::String& patterns, int flags,
                 std::function<void (std::optional<juce::File>)> chosen);
};
