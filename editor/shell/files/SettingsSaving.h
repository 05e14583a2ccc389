#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "shell/files/FileMessages.h"
#include "shell/platform/Dialogs.h"
#include "store/SettingsImage.h"

#include <functional>
#include <optional>

// The saves of the settings file: to the file last loaded or saved, or to one
// the user chooses. Each goes through a copy of the image, so that a failed
// save leaves it as it was, and each is told, a failure with its file and its
// reason. A save that succeeded makes the settings the new clean state,
// through the saved outlet. Message thread only.
class SettingsSaving
{
public:
    enum class Saved { yes, failed, cancelled };

    struct Outlets
    {
        // A settings file now holds the image.
        std::function<void()> saved;
    };

    SettingsSaving (SettingsImage& current, Dialogs& dialogs, const FileMessages& messages);

    // Saves to the remembered file, else through the chooser, whose file is
    // remembered then; afterwards runs when that is done, with how it went.
    void saveFile (std::function<void (Saved)> afterwards = {});
    // Saves through the chooser. The remembered file stays: a later Save
    // still writes to the file last loaded or saved through Load or Save.
    void saveFileAs (std::function<void (Saved)> afterwards = {});
    // Saves to that file and tells the user; true when saved.
    bool saveTo (const juce::File& file);

    // The file a later Save writes to, as a load makes it.
    void remember (const juce::File& file)                                  { rememberedFile = file; }
    const std::optional<juce::File>& getRememberedFile() const noexcept     { return rememberedFile; }

    Outlets outlets;

private:
    juce::Result saveImageTo (const juce::File& file);

    SettingsImage& current;
    Dialogs& dialogs;
    const FileMessages& messages;
    std::optional<juce::File> rememberedFile;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SettingsSaving)
    JUCE_DECLARE_NON_COPYABLE (SettingsSaving)
};
