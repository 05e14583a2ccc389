#pragma once

#include "shell/files/EditKeeping.h"
#include "shell/files/FileCommands.h"
#include "shell/files/FileMessages.h"
#include "shell/files/HelpMenu.h"
#include "shell/files/SettingsSaving.h"
#include "shell/files/StartupRecovery.h"
#include "shell/platform/Dialogs.h"
#include "shell/platform/DocumentOpener.h"
#include "shell/ShellTimings.h"
#include "store/SettingsImage.h"

// What the editor does with files, one part per concern: the boxes they
// tell in, the saves of the settings file, keeping the edits, the File menu's
// commands, the start's recovery and the Help menu with the manual. Each part
// takes the parts below it; this joins them, in that order, and runs the
// start. They work on the owner's current and clean images, which outlive
// them. Message thread only.
class FileParts
{
public:
    // The working copy is compared with the image every workingCopyCheckMs.
    FileParts (SettingsImage& current, SettingsImage& clean, Dialogs& dialogs, DocumentOpener& opener, bool developMode,
               int workingCopyCheckMs = ShellTimings {}.workingCopyCheckMs);

    // At start: the data folder, the manual and both images from the
    // working copy or the factory image; from then on the working copy
    // follows the image, unless another editor holds the data folder.
    void startUp();

    FileMessages messages;
    SettingsSaving saving;
    EditKeeping keeping;
    FileCommands commands;
    StartupRecovery recovery;
    HelpMenu help;

    JUCE_DECLARE_NON_COPYABLE (FileParts)
};
