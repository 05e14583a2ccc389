/*
 * Saves the current image to a settings file, the remembered one or one from the chooser, and
 * reports each outcome both in a box and to an optional afterwards callback. saveTo is where every
 * save is told and the saved outlet fires; saveFile and saveFileAs differ only in whether they use
 * and set the remembered file. Chooser answers arrive after the call has returned.
 */
#include "shell/files/SettingsSaving.h"

#include "shell/files/FileTexts.h"
#include "shell/platform/WhileAlive.h"
#include "store/SettingsFiles.h"

namespace
{
    const char* const savedText = "Save file completed.";
    const char* const saveFailedText = "Save file failed.";

    // Runs afterwards, when there is one, with how the save went.
    void report (const std::function<void (SettingsSaving::Saved)>& afterwards, SettingsSaving::Saved how)
    {
        if (afterwards != nullptr)
            afterwards (how);
    }
}

SettingsSaving::SettingsSaving (SettingsImage& currentImage, Dialogs& shownDialogs, const FileMessages& shownMessages)
    : current (currentImage), dialogs (shownDialogs), messages (shownMessages)
{
}

juce::Result SettingsSaving::saveImageTo (const juce::File& file)
{
    auto written = std::make_unique<SettingsImage> (current);

    if (auto saved = saveSettingsFile (*written, file.getFullPathName()); saved.failed())
        return saved;

    // The image now carries the checksums the file holds.
    current = *written;
    return juce::Result::ok();
}

bool SettingsSaving::saveTo (const juce::File& file)
{
    if (auto saved = saveImageTo (file); saved.failed())
    {
        messages.info (FileTexts::failureText (saveFailedText, file, saved.getErrorMessage()));
        return false;
    }

    messages.info (savedText);

    // In FileParts this marks the settings saved and rewrites the working copy; it runs only after
    // a successful write.
    if (outlets.saved != nullptr)
        outlets.saved();

    return true;
}

void SettingsSaving::saveFile (std::function<void (Saved)> afterwards)
{
    // With a remembered file no chooser opens, the outcome is reported before returning, and it is
    // never cancelled.
    if (rememberedFile.has_value())
        return report (afterwards, saveTo (*rememberedFile) ? Saved::yes : Saved::failed);

    dialogs.chooseFileToSave (FileTexts::saveTitle, FileTexts::settingsPattern,
                              whileAlive (*this, [afterwards] (SettingsSaving& saving, std::optional<juce::File> chosen)
    {
        // A closed chooser reports cancelled; nothing is saved or remembered.
        if (! chosen.has_value())
            return report (afterwards, Saved::cancelled);

        if (! saving.saveTo (*chosen))
            return report (afterwards, Saved::failed);

        // Remembered only after a successful save, so a file that could not be written does not
        // become Save's target.
        saving.rememberedFile = *chosen;
        report (afterwards, Saved::yes);
    }));
}

void SettingsSaving::saveFileAs (std::function<void (Saved)> afterwards)
{
    dialogs.chooseFileToSave (FileTexts::saveTitle, FileTexts::settingsPattern,
                              whileAlive (*this, [afterwards] (SettingsSaving& saving, std::optional<juce::File> chosen)
    {
        if (! chosen.has_value())
            return report (afterwards, Saved::cancelled);

        report (afterwards, saving.saveTo (*chosen) ? Saved::yes : Saved::failed);
    }));
}
