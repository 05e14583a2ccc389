#include "shell/FrameworkDialogs.h"

juce::PopupMenu FrameworkDialogs::menuFor (const std::vector<MenuItem>& items)
{
    juce::PopupMenu menu;

    for (size_t i = 0; i < items.size(); ++i)
        menu.addItem (static_cast<int> (i) + 1, items[i].text, items[i].enabled, false);

    return menu;
}

int FrameworkDialogs::showItemMenu (const std::vector<MenuItem>& items, juce::Component& attachedTo)
{
    return menuFor (items).showMenu (juce::PopupMenu::Options().withTargetComponent (&attachedTo)) - 1;
}

bool FrameworkDialogs::askOkCancel (const juce::String& title, const juce::String& message, Icon icon)
{
    const auto iconType = icon == Icon::warning ? juce::MessageBoxIconType::WarningIcon
                                                : juce::MessageBoxIconType::NoIcon;
    return juce::AlertWindow::showOkCancelBox (iconType, title, message, "OK", "Cancel", nullptr, nullptr);
}

void FrameworkDialogs::showAlert (const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, title, message);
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
