#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "shell/files/FileMessages.h"
#include "shell/files/SettingsSaving.h"
#include "shell/files/StartupImages.h"
#include "shell/files/WorkingCopyKeeper.h"
#include "shell/platform/Dialogs.h"
#include "store/DataFolderLock.h"
#include "store/SettingsImage.h"
#include "store/WorkingCopy.h"

#include <functional>

// Keeping the user's edits: the working copy, which follows the edits on a
// thread of its own, written only by the one editor that holds the data
// folder; whether the settings hold edits that no settings file holds; and
// the questions asked before such edits could be lost, on the way out and
// before a load replaces them. An exit never drops edits that could not be
// kept without the user's word. It works on the owner's current and clean
// images, which outlive it. Message thread only.
class EditKeeping
{
public:
    // What became of the edits at an end that asks nothing.
    struct KeptEdits
    {
        bool anyEdits = false;
        juce::Result result = juce::Result::ok();
    };

    // The working copy is compared with the image every workingCopyCheckMs.
    EditKeeping (SettingsImage& current, SettingsImage& clean, Dialogs& dialogs, const FileMessages& messages,
                 SettingsSaving& saving, int workingCopyCheckMs);

    // At start: the data folder made where missing and locked, unless
    // another editor holds it.
    void takeDataFolder();
    // Once the images are filled: from now on the working copy follows the
    // image, unless no write of it can succeed or a damaged copy stays in
    // its place.
    void startFollowing (const StartupReport& startup);

    // Whether the settings differ from the last loaded or saved ones, or
    // came from a working copy whose edits no settings file holds.
    bool hasEdits() const;
    // The settings just loaded or saved are the clean state.
    void markSaved();

    // Writes the current image as the working copy and waits for it, noting
    // whether it holds edits that no settings file holds; nothing is shown.
    juce::Result saveTempConfig();
    // The edits, if any, to the working copy only, now; nothing is shown.
    KeptEdits keepEditsForNextStart();

    // The exit prompt: when the settings were edited since the last load or
    // save, offers to save them and keeps them in the working copy; afterwards
    // runs once the edits are kept, at once when nothing was edited. A save
    // that fails, or edits that cannot be kept and the user does not let go,
    // keep the editor open.
    void confirmExit (std::function<void()> afterwards = {});
    // With edits that no settings file holds, asks first: Save (then
    // replace once saved), Discard (replace) or Cancel. Without, replaces.
    void askBeforeReplacingEdits (std::function<void()> replace);

    // Another editor holds the data folder: this one keeps no working copy.
    bool dataFolderInUse() const noexcept                   { return folderInUse; }
    // Why the data folder cannot be made or written; empty when it can.
    const juce::String& getFolderProblem() const noexcept   { return folderProblem; }
    const juce::File& getDataFolder() const noexcept        { return dataFolder; }
    WorkingCopy& getWorkingCopy() noexcept                  { return workingCopy; }

private:
    // Keeps the edits in the working copy, then runs afterwards; when they
    // cannot be kept, asks first.
    void keepThenQuit (std::function<void()> afterwards);
    void askAboutUnkeptEdits (const juce::String& reason, std::function<void()> afterwards);
    // A background write of the working copy failed: true once told.
    bool tellWorkingCopyFailed (const juce::String& reason);

    SettingsImage& current;
    SettingsImage& clean;
    Dialogs& dialogs;
    const FileMessages& messages;
    SettingsSaving& saving;

    const juce::File dataFolder;
    juce::String folderProblem;
    // Held from the start to the end: this editor writes the data folder.
    DataFolderLock folderLock;
    bool folderInUse = false;

    WorkingCopy workingCopy;
    // Edits of an earlier run that reached only the working copy.
    bool unsavedFromEarlierRun = false;
    // A question on the way out is showing: a second close waits for it.
    bool exitAsked = false;

    // Writes the working copy on its own thread; gone before the rest.
    WorkingCopyKeeper keeper;

    JUCE_DECLARE_WEAK_REFERENCEABLE (EditKeeping)
    JUCE_DECLARE_NON_COPYABLE (EditKeeping)
};
