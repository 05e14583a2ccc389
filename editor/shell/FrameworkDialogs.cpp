#include "shell/FrameworkDialogs.h"

int FrameworkDialogs::showMenu (const juce::StringArray& items, juce::Component& attachedTo)
{
    juce::PopupMenu menu;

    for (int i = 0; i < items.size(); ++i)
        menu.addItem (i + 1, items[i]);

    return menu.showMenu (juce::PopupMenu::Options().withTargetComponent (&attachedTo)) - 1;
}

bool FrameworkDialogs::askOkCancel (const juce::String& title, const juce::String& message)
{
    return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::NoIcon, title, message,
                                               "OK", "Cancel", nullptr, nullptr);
}

std::optional<juce::File> FrameworkDialogs::chooseFileToOpen (const juce::String& title, const juce::String& patterns)
{
    juce::FileChooser chooser (title, {}, patterns, true);

    if (! chooser.browseForFileToOpen())
        return std::nullopt;

    return chooser.getResult();
}

std::optional<juce::File> FrameworkDialogs::chooseFileToSave (const juce::String& title, const juce::String& patterns)
{
    juce::FileChooser chooser (title, {}, patterns, true);

    if (! chooser.browseForFileToSave (true))
        return std::nullopt;

    return chooser.getResult();
}
