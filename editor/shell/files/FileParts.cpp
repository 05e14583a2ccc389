/*
 * Constructs the parts in declaration order, each after those it takes, and links a successful
 * save to the edit keeping.
 */
#include "shell/files/FileParts.h"

FileParts::FileParts (SettingsImage& current, SettingsImage& clean, Dialogs& dialogs, DocumentOpener& opener,
                      bool developMode, int workingCopyCheckMs)
    : saving (current, dialogs, messages),
      keeping (current, clean, dialogs, messages, saving, workingCopyCheckMs),
      commands (current, dialogs, messages, keeping, saving, developMode),
      recovery (current, clean, dialogs, messages, keeping, commands),
      help (dialogs, opener, messages)
{
    // The next start resumes from what was saved.
    saving.outlets.saved = [this]
    {
        keeping.markSaved();
        keeping.saveTempConfig();
    };
}

void FileParts::startUp()
{
    // The folder is taken first: fillImages reads the working copy read only when another editor
    // holds it.
    keeping.takeDataFolder();
    help.exportManual();
    keeping.startFollowing (recovery.fillImages());
}
