#pragma once

#include "shell/Dialogs.h"

// The dialogs of the program: the framework's popup menu, alert windows and
// file choosers.
class FrameworkDialogs : public Dialogs
{
public:
    int showItemMenu (const std::vector<MenuItem>& items, juce::Component& attachedTo) override;

    // The menu shown for the items: item ids are their indices plus 1.
    static juce::PopupMenu menuFor (const std::vector<MenuItem>& items);
    using Dialogs::askOkCancel;
    bool askOkCancel (const juce::String& title, const juce::String& message, Icon icon) override;
    void showAlert (const juce::String& title, const juce::String& message) override;
    std::optional<juce::File> chooseFileToOpen (const juce::String& title, const juce::String& patterns) override;
    std::optional<juce::File> chooseFileToSave (const juce::String& title, const juce::String& patterns) override;
};
