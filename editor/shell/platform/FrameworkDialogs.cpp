/*
 * Implements the Dialogs interface with the framework's popup menu, alert windows and its own file
 * chooser. Each call starts the framework's asynchronous form and wraps the continuation so that
 * the framework's result codes become the interface's indices, booleans or optional files. Both
 * file choosers go through launch, which replaces the chooser held before, so only the latest
 * lives; a save chooser also gets a ChooserNameFocus. After a save chooser answers, the pattern's
 * extension may be added, and if that renaming lands on an existing file a second overwrite
 * question is asked.
 */
#include "shell/platform/FrameworkDialogs.h"

#include "shell/platform/PatternExtension.h"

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
    void askToOverwrite (const juce::File& file, Dialogs::Answered then)
    {
        const auto question = juce::MessageBoxOptions()
                                  .withIconType (juce::MessageBoxIconType::WarningIcon)
                                  .withTitle (TRANS ("File already exists"))
                                  .withMessage (TRANS ("There's already a file called: FLNM").replace ("FLNM", file.getFullPathName())
                                                + "\n\n" + TRANS ("Are you sure you want to overwrite it?"))
                                  .withButton (TRANS ("Overwrite"))
                                  .withButton (TRANS ("Cancel"));

        // Overwrite is the first button and answers 1, Cancel answers 0, so only Overwrite gives
        // true.
        juce::AlertWindow::showAsync (question, [then = std::move (then)] (int result) { then (result == 1); });
    }
}

juce::PopupMenu FrameworkDialogs::menuFor (const std::vector<MenuItem>& items)
{
    juce::PopupMenu menu;

    for (size_t i = 0; i < items.size(); ++i)
    {
        juce::PopupMenu::Item item (items[i].text);
        // Ids start at 1 because the framework reports 0 for a dismissed menu, so the itemId - 1
        // below turns a dismissal into -1 and id k + 1 back into index k.
        item.itemID = static_cast<int> (i) + 1;
        item.isEnabled = items[i].enabled;
        item.shortcutKeyDescription = items[i].shortcut;
        menu.addItem (std::move (item));
    }

    return menu;
}

void FrameworkDialogs::showItemMenu (const std::vector<MenuItem>& items, juce::Component& attachedTo, Chosen then)
{
    menuFor (items).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&attachedTo),
                                   [then = std::move (then)] (int itemId) { then (itemId - 1); });
}

void FrameworkDialogs::askOkCancel (const juce::String& title, const juce::String& message, Icon icon, Answered then)
{
    const auto box = juce::MessageBoxOptions()
                         .withIconType (icon == Icon::warning ? juce::MessageBoxIconType::WarningIcon
                                                              : juce::MessageBoxIconType::NoIcon)
                         .withTitle (title)
                         .withMessage (message)
                         .withButton ("OK")
                         .withButton ("Cancel");

    // The first button answers 1, the last 0; Return presses the first, Escape the last.
    juce::AlertWindow::showAsync (box, [then = std::move (then)] (int result) { then (result == 1); });
}

void FrameworkDialogs::askChoice (const juce::String& title, const juce::String& message,
                                  const juce::StringArray& buttons, Icon icon, Chosen then)
{
    // The framework's box holds three buttons at most.
    jassert (buttons.size() >= 2 && buttons.size() <= 3);

    auto box = juce::MessageBoxOptions()
                   .withIconType (icon == Icon::warning ? juce::MessageBoxIconType::WarningIcon
                                                        : juce::MessageBoxIconType::NoIcon)
                   .withTitle (title)
                   .withMessage (message);

    for (const auto& button : buttons)
        box = box.withButton (button);

    // The box answers 1, 2 ... for the buttons from the first, and 0 for the last.
    const auto count = buttons.size();
    juce::AlertWindow::showAsync (box, [then = std::move (then), count] (int result)
    {
        // With "Save", "Discard", "Cancel" the box answers 1, 2 and 0, giving indices 0, 1 and 2;
        // Escape's 0 thus picks the last index.
        then (result == 0 ? count - 1 : result - 1);
    });
}

void FrameworkDialogs::showAlert (const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, title, message);
}

void FrameworkDialogs::chooseFileToOpen (const juce::String& title, const juce::String& patterns, FileChosen then)
{
    launch (title, patterns, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles, std::move (then));
}

void FrameworkDialogs::chooseFileToSave (const juce::String& title, const juce::String& patterns, FileChosen then)
{
    const auto flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                     | juce::FileBrowserComponent::warnAboutOverwriting;

    // The patterns are copied into the continuation because it runs after this call has returned.
    launch (title, patterns, flags, [patterns, then = std::move (then)] (std::optional<juce::File> named)
    {
        if (! named.has_value())
            return then (std::nullopt);

        // A name without the pattern's extension gets it, so that the open
        // chooser lists the file.
        const auto file = withPatternExtension (*named, patterns);

        // If no extension was added, the chooser's own overwrite warning already covered this
        // name, and a renamed file that does not exist needs no question; e.g. "song" with "*.qz6"
        // becomes "song.qz6", and only if that exists is the user asked.
        if (file == *named || ! file.exists())
            return then (file);

        // Declining the overwrite answers empty, the same as a cancelled chooser.
        askToOverwrite (file, [file, then] (bool overwrite) { then (overwrite ? std::optional<juce::File> (file) : std::nullopt); });
    });
}

void FrameworkDialogs::launch (const juce::String& title, const juce::String& patterns, int flags,
                               std::function<void (std::optional<juce::File>)> chosen)
{
    // The focus helper of a previous save chooser is dropped before the old chooser is replaced,
    // and the replacement closes that chooser without an answer.
    nameFocus.reset();
    // The last argument asks for the platform's native chooser where there is one.
    chooser = std::make_unique<juce::FileChooser> (title, chooserStart(), patterns, true);

    chooser->launchAsync (flags, [chosen = std::move (chosen)] (const juce::FileChooser& shown)
    {
        const auto results = shown.getResults();
        // Only the first result is used; no results means the chooser was cancelled.
        chosen (results.isEmpty() ? std::nullopt : std::optional<juce::File> (results.getReference (0)));
    });

    // Only save choosers get the name-field focus helper, made once the chooser has been launched.
    if ((flags & juce::FileBrowserComponent::saveMode) != 0)
        nameFocus = std::make_unique<ChooserNameFocus>();
}
