#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "shell/files/EditKeeping.h"
#include "shell/files/FileMessages.h"
#include "shell/files/SettingsSaving.h"
#include "shell/platform/Dialogs.h"
#include "store/SettingsImage.h"

#include <functional>

// The File menu and what its commands do with the settings: load, save and
// save as of the settings file, and the factory-multi files of develop mode.
// It works on the owner's current image, which outlives it; what the loaded
// settings change on screen is the owner's, through the outlets. The
// commands with a chooser or a prompt return at once and go on when the user
// has answered. Every failure is told with its file and its reason, and a
// load never replaces edits that no settings file holds without the user's
// word. Message thread only.
class FileCommands
{
public:
    struct Outlets
    {
        // The pages show the image just loaded.
        std::function<void()> showLoadedSettings;
        std::function<void()> exit;
    };

    FileCommands (SettingsImage& current, Dialogs& dialogs, const FileMessages& messages, EditKeeping& keeping,
                  SettingsSaving& saving, bool developMode);

    void openFileMenu (juce::Component& button);

    // File > Load: the chooser, then the file as below.
    void loadFile();
    // The one way a settings file is loaded: when the settings hold edits
    // that no settings file holds, asks first whether to save them, to
    // discard them or to leave the load.
    void loadFile (const juce::File& file);
    void loadFactoryMultis();
    void saveFactoryMultis();

    Outlets outlets;

private:
    void loadChosenFile (const juce::File& chosen);
    void loadChosenFactoryFile (const juce::File& chosen);
    void showLoadedSettings();

    SettingsImage& current;
    Dialogs& dialogs;
    const FileMessages& messages;
    EditKeeping& keeping;
    SettingsSaving& saving;
    const bool developMode;

    JUCE_DECLARE_WEAK_REFERENCEABLE (FileCommands)
    JUCE_DECLARE_NON_COPYABLE (FileCommands)
};
