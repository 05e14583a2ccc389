/*
 * Runs the File menu's commands against the owner's current image. The menu maps the text of a
 * chosen item to a command. Loads wait for EditKeeping's prompt before anything is replaced, and
 * saves of settings files are handed to SettingsSaving. A settings load marks the new image as the
 * clean state, remembers the file, refreshes the pages and rewrites the working copy. A
 * factory-multi load rebuilds the user multis and marks nothing saved. The factory commands act
 * only in develop mode, and every callback after a chooser or a prompt is bound to this object
 * through whileAlive.
 */
#include "shell/files/FileCommands.h"

#include "shell/files/FactoryMultiRebuild.h"
#include "shell/files/FileTexts.h"
#include "shell/keys/Shortcuts.h"
#include "shell/platform/WhileAlive.h"
#include "store/SettingsFiles.h"

namespace
{
    // The first line of each command's message; for failures, failureText adds the file and the
    // reason.
    const char* const loaded = "Load file completed.";
    const char* const loadFailed = "Load file failed.";
    const char* const factoryLoaded = "Load factory-multis completed.";
    const char* const factoryLoadFailed = "Load factory-multis failed.";
    const char* const factorySaved = "Save factory-multis completed.";
    const char* const factorySaveFailed = "Save factory-multis failed.";

    using FileTexts::failureText;
}

FileCommands::FileCommands (SettingsImage& currentImage, Dialogs& shownDialogs, const FileMessages& shownMessages,
                            EditKeeping& editKeeping, SettingsSaving& settingsSaving, bool develop)
    : current (currentImage), dialogs (shownDialogs), messages (shownMessages), keeping (editKeeping),
      saving (settingsSaving), developMode (develop)
{
}

void FileCommands::openFileMenu (juce::Component& button)
{
    using Shortcuts::Command;
    using Shortcuts::textOf;

    std::vector<Dialogs::MenuItem> items { { "Load", true, textOf (Command::load) },
                                           { "Save", true, textOf (Command::save) },
                                           { "SaveAs", true, textOf (Command::saveAs) } };

    // Develop mode puts the two factory-multi items between Save As and Exit.
    if (developMode)
        items.insert (items.end(), { { "Load Factory Multis" }, { "Save Factory Multis" } });

    items.push_back ({ "Exit", true, textOf (Command::exit) });

    dialogs.showItemMenu (items, button, whileAlive (*this, [items] (FileCommands& commands, int index)
    {
        // Any index outside the items list does nothing.
        if (index < 0 || index >= static_cast<int> (items.size()))
            return;

        // Items are matched by their text, so these strings must stay the same as those in the
        // list built above. Exit does nothing while no exit outlet is set.
        const auto chosen = items[static_cast<size_t> (index)].text;

        if (chosen == "Load")                      commands.loadFile();
        else if (chosen == "Save")                 commands.saving.saveFile();
        else if (chosen == "SaveAs")               commands.saving.saveFileAs();
        else if (chosen == "Load Factory Multis")  commands.loadFactoryMultis();
        else if (chosen == "Save Factory Multis")  commands.saveFactoryMultis();
        else if (chosen == "Exit" && commands.outlets.exit != nullptr)
            commands.outlets.exit();
    }));
}

void FileCommands::showLoadedSettings()
{
    // The outlet is optional: without it the pages are not refreshed after a load.
    if (outlets.showLoadedSettings != nullptr)
        outlets.showLoadedSettings();
}

void FileCommands::loadFile()
{
    dialogs.chooseFileToOpen (FileTexts::loadTitle, FileTexts::settingsPattern,
                              whileAlive (*this, [] (FileCommands& commands, std::optional<juce::File> chosen)
    {
        // A cancelled chooser gives no file, and nothing happens.
        if (chosen.has_value())
            commands.loadFile (*chosen);
    }));
}

void FileCommands::loadFile (const juce::File& file)
{
    // The load itself waits for askBeforeReplacingEdits. That call may run it at once, run it
    // after a successful save, or never run it on Cancel.
    keeping.askBeforeReplacingEdits (whileAlive (*this, [file] (FileCommands& commands) { commands.loadChosenFile (file); }));
}

void FileCommands::loadChosenFile (const juce::File& chosen)
{
    // The loader validates a scratch copy: a refused file changes nothing.
    if (auto load = loadSettingsFile (current, chosen.getFullPathName()); load.failed())
    {
        // On failure nothing else follows: the image is not marked saved, no file is remembered
        // and the working copy is not written.
        messages.info (failureText (loadFailed, chosen, load.getErrorMessage()));
        return;
    }

    messages.info (loaded);
    // The image becomes clean before the working copy is written, so the copy is recorded as
    // holding no edits that no settings file holds.
    keeping.markSaved();
    saving.remember (chosen);
    showLoadedSettings();
    // The next start resumes from the file just loaded.
    keeping.saveTempConfig();
}

void FileCommands::loadFactoryMultis()
{
    // Outside develop mode the command does nothing, even when it is called directly rather than
    // from the menu.
    if (! developMode)
        return;

    dialogs.chooseFileToOpen (FileTexts::loadTitle, FileTexts::factoryPattern,
                              whileAlive (*this, [] (FileCommands& commands, std::optional<juce::File> chosen)
    {
        // The rest of the image is rebuilt from the loaded multis: edits go with it.
        if (chosen.has_value())
            commands.keeping.askBeforeReplacingEdits (whileAlive (commands, [file = *chosen] (FileCommands& still)
            {
                // still is the same object, checked again after the prompt has been answered.
                still.loadChosenFactoryFile (file);
            }));
    }));
}

void FileCommands::loadChosenFactoryFile (const juce::File& chosen)
{
    if (auto load = loadFactoryFile (current, chosen.getFullPathName()); load.failed())
    {
        messages.info (failureText (factoryLoadFailed, chosen, load.getErrorMessage()));
        return;
    }

    messages.info (factoryLoaded);
    // The rebuild runs only after a successful load. markSaved is not called, so the rebuilt image
    // is not the clean state.
    rebuildFromFirstMulti (current);
    showLoadedSettings();
    keeping.saveTempConfig();
}

void FileCommands::saveFactoryMultis()
{
    if (! developMode)
        return;

    dialogs.chooseFileToSave (FileTexts::saveTitle, FileTexts::factoryPattern,
                              whileAlive (*this, [] (FileCommands& commands, std::optional<juce::File> chosen)
    {
        if (! chosen.has_value())
            return;

        // Through a copy, as every save: a failed one leaves the image as it was.
        auto written = std::make_unique<SettingsImage> (commands.current);
        // The copy is copied back only on success, together with whatever the save wrote into it.
        const auto saved = saveFactoryFile (*written, chosen->getFullPathName());

        if (saved.failed())
            return commands.messages.info (failureText (factorySaveFailed, *chosen, saved.getErrorMessage()));

        commands.current = *written;
        // A factory save neither marks the settings saved nor writes the working copy.
        commands.messages.info (factorySaved);
    }));
}
