#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "shell/platform/Dialogs.h"
#include "shell/platform/DocumentOpener.h"
#include "store/SettingsImage.h"

#include <functional>
#include <optional>

// The File and Help menus and what they do with the settings: load, save and
// save as of the settings file, the factory-multi files of develop mode, the
// working copy, the exit prompt and the exported manual. It works on the
// owner's current and clean images, which outlive it; what shows the
// result and what the loaded settings change is the owner's, through the
// outlets. The commands with a chooser or a prompt return at once and go
// on when the user has answered. Message thread only.
class FileControl
{
public:
    struct Outlets
    {
        std::function<void (const juce::String& title, const juce::String& message)> showMessage;
        // True while no box shows, so that a late failure may show its own.
        std::function<bool()> nothingShown;
        // The pages show the image just loaded.
        std::function<void()> showLoadedSettings;
        std::function<void()> showAbout;
        std::function<void()> exit;
    };

    FileControl (SettingsImage& current, SettingsImage& clean, Dialogs& dialogs, DocumentOpener& opener, bool developMode);

    void openFileMenu (juce::Component& button);
    void openHelpMenu (juce::Component& button);

    void loadFile();
    // Saves to the remembered file, else through the chooser; afterwards runs
    // when that is done, saved or not.
    void saveFile (std::function<void()> afterwards = {});
    void saveFileAs();
    void loadFactoryMultis();
    void saveFactoryMultis();
    void viewHelp();

    // The exit prompt: when the settings were edited since the last load or
    // save, offers to save them, then writes the working copy; afterwards runs
    // once that is done, at once when nothing was edited. Never stops the exit.
    void confirmExit (std::function<void()> afterwards = {});
    // A quit without the prompt: the edits go to the working copy only.
    void keepEditsForNextStart();
    // Writes the current image as the working copy; a failure is not shown.
    void saveTempConfig();
    void exportManual();

    // Whether the settings differ from the last loaded or saved ones.
    bool hasEdits() const;

    const juce::String& getManualPath() const noexcept                      { return manualPath; }
    const std::optional<juce::File>& getRememberedFile() const noexcept     { return rememberedFile; }

    Outlets outlets;

private:
    void loadChosenFile (const juce::File& chosen);
    void loadChosenFactoryFile (const juce::File& chosen);
    // Saves through a copy, so that a failed save leaves the image as it was.
    bool saveImageTo (const juce::File& file);
    // Saves and tells the user; a successful save is the new clean state.
    bool saveSettingsTo (const juce::File& file);
    void takeCleanCopy();
    void show (const juce::String& message);

    SettingsImage& current;
    SettingsImage& clean;
    Dialogs& dialogs;
    DocumentOpener& opener;
    const bool developMode;

    const juce::String filePattern { "*.qz6;*.QZ6" };
    const juce::String factoryFilePattern { "*.QZF;*.qzf" };
    std::optional<juce::File> rememberedFile;
    juce::String manualPath;

    JUCE_DECLARE_WEAK_REFERENCEABLE (FileControl)
    JUCE_DECLARE_NON_COPYABLE (FileControl)
};
