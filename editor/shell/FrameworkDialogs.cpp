#include "shell/FrameworkDialogs.h"

#include "shell/PatternExtension.h"

namespace
{
    // The system's default place to start: the user's home folder. An
    // empty file would start the framework's own chooser in the working folder.
    juce::File chooserStart()
    {
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    }

    // The framework's own question before a file is overwritten, for a file
    // that the chooser did not ask about.
    bool mayOverwrite (const juce::File& file)
    {
        return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon,
                                                   TRANS ("File already exists"),
                                                   TRANS ("There's already a file called: FLNM").replace ("FLNM", file.getFullPathName())
                                                       + "\n\n" + TRANS ("Are you sure you want to overwrite it?"),
                                                   TRANS ("Overwrite"), TRANS ("Cancel"), nullptr, nullptr);
    }
}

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
    juce::FileChooser chooser (title, chooserStart(), patterns, true);

    if (! chooser.browseForFileToOpen())
        return std::nullopt;

    return chooser.getResult();
}

std::optional<juce::File> FrameworkDialogs::chooseFileToSave (const juce::String& title, const juce::String& patterns)
{
    juce::FileChooser chooser (title, chooserStart(), patterns, true);

    if (! chooser.browseForFileToSave (true))
        return std::nullopt;

    // A name without the pattern's extension gets it, so that the open
    // chooser lists the file.
    const auto named = chooser.getResult();
    const auto file = withPatternExtension (named, patterns);

    if (file != named && file.exists() && ! mayOverwrite (file))
        return std::nullopt;

    return file;
}
