#include "shell/files/EditKeeping.h"

#include "shell/files/FileTexts.h"
#include "shell/files/SettingsEdits.h"
#include "shell/overlay/BoxTitles.h"
#include "shell/platform/WhileAlive.h"
#include "store/DataFolder.h"
#include "store/FileProblem.h"

#include <utility>

namespace
{
    const char* const notKept = "The edited settings could not be kept for the next start.";

    const char* const save = "Save";
    const char* const discard = "Discard";
    const char* const cancel = "Cancel";

    const char* const saveElsewhere = "Save As";
    const char* const quitAnyway = "Quit Anyway";
    const char* const stay = "Stay";
}

EditKeeping::EditKeeping (SettingsImage& currentImage, SettingsImage& cleanImage, Dialogs& shownDialogs,
                          const FileMessages& shownMessages, SettingsSaving& settingsSaving, int workingCopyCheckMs)
    : current (currentImage), clean (cleanImage), dialogs (shownDialogs), messages (shownMessages), saving (settingsSaving),
      dataFolder (DataFolder::location()),
      workingCopy (DataFolder::workingCopy()),
      // On the writer's thread: the folder and the working copy, nothing of the window.
      keeper (currentImage, [this] (const SettingsImage& image, bool unsavedEdits)
      {
          if (auto folder = DataFolder::ensureExists (dataFolder); folder.failed())
              return folder;

          return workingCopy.save (image, unsavedEdits);
      }, workingCopyCheckMs)
{
    keeper.outlets.holdsUnsavedEdits = [this] { return hasEdits(); };
    keeper.outlets.tellWriteFailed = [this] (const juce::String& reason) { return tellWorkingCopyFailed (reason); };
}

void EditKeeping::takeDataFolder()
{
    if (auto folder = DataFolder::ensureExists (dataFolder); folder.failed())
        folderProblem = folder.getErrorMessage();
    else
        folderLock = DataFolderLock::take (dataFolder);

    // A folder that cannot be locked at all is taken as this editor's own.
    folderInUse = folderLock.holder() == DataFolderLock::Holder::another;
}

void EditKeeping::startFollowing (const StartupReport& startup)
{
    unsavedFromEarlierRun = startup.unsavedEdits;

    // Not where no write can succeed, nor over a damaged copy that stays in its place.
    if (folderProblem.isEmpty() && ! folderInUse && startup.notMovedBecause.isEmpty())
        keeper.follow();
}

bool EditKeeping::hasEdits() const
{
    return unsavedFromEarlierRun || settingsDiffer (current, clean);
}

void EditKeeping::markSaved()
{
    clean = current;
    unsavedFromEarlierRun = false;
}

juce::Result EditKeeping::saveTempConfig()
{
    if (folderInUse)
        return juce::Result::fail ("Another editor is open on " + FileProblem::pathForUser (dataFolder)
                                   + " and keeps its working copy there.");

    return keeper.writeNow (hasEdits());
}

EditKeeping::KeptEdits EditKeeping::keepEditsForNextStart()
{
    KeptEdits kept;
    kept.anyEdits = hasEdits();

    if (kept.anyEdits)
        kept.result = saveTempConfig();

    return kept;
}

bool EditKeeping::tellWorkingCopyFailed (const juce::String& reason)
{
    // Not over a box, nor over a question on the way out: told once the user can read it.
    if (exitAsked || messages.boxShown())
        return false;

    messages.warning (FileTexts::failureText (notKept, workingCopy.file(), reason)
                      + "\nSave them to a settings file to keep them.");
    return true;
}

//==============================================================================
void EditKeeping::askBeforeReplacingEdits (std::function<void()> replace)
{
    if (! hasEdits())
        return replace();

    // The exit prompt's box, with a way back.
    dialogs.askChoice (BoxTitle::info, FileTexts::exitQuestion, { save, discard, cancel },
                       Dialogs::Icon::none, whileAlive (*this, [replace] (EditKeeping& keeping, int index)
    {
        if (index == 1)
            return replace();

        if (index != 0)
            return;

        // Saved first; a save that fails or is cancelled leaves the settings as they are.
        keeping.saving.saveFile ([replace] (SettingsSaving::Saved how)
        {
            if (how == SettingsSaving::Saved::yes)
                replace();
        });
    }));
}

void EditKeeping::confirmExit (std::function<void()> afterwards)
{
    const auto done = [afterwards]
    {
        if (afterwards != nullptr)
            afterwards();
    };

    if (! hasEdits())
        return done();

    if (std::exchange (exitAsked, true))
        return;

    dialogs.askOkCancel (BoxTitle::info, FileTexts::exitQuestion, whileAlive (*this, [done] (EditKeeping& keeping, bool ok)
    {
        keeping.exitAsked = false;

        if (! ok)
            return keeping.keepThenQuit (done);

        keeping.saving.saveFile (whileAlive (keeping, [done] (EditKeeping& still, SettingsSaving::Saved how)
        {
            // A failed save keeps the editor open, its message on show.
            if (how == SettingsSaving::Saved::failed)
                return;

            // A successful save has written the working copy already.
            if (how == SettingsSaving::Saved::yes)
                return done();

            still.keepThenQuit (done);
        }));
    }));
}

void EditKeeping::keepThenQuit (std::function<void()> afterwards)
{
    if (auto kept = saveTempConfig(); kept.failed())
        return askAboutUnkeptEdits (kept.getErrorMessage(), std::move (afterwards));

    afterwards();
}

void EditKeeping::askAboutUnkeptEdits (const juce::String& reason, std::function<void()> afterwards)
{
    exitAsked = true;

    const auto text = FileTexts::failureText (notKept, workingCopy.file(), reason)
                    + "\nSave them to a settings file, quit without them, or stay.";

    dialogs.askChoice (BoxTitle::warning, text, { saveElsewhere, quitAnyway, stay },
                       whileAlive (*this, [afterwards] (EditKeeping& keeping, int index)
    {
        keeping.exitAsked = false;

        if (index == 1)
            return afterwards();

        if (index != 0)
            return;

        // Saved: the edits are in the user's file. Not saved: its message stays on show.
        keeping.saving.saveFileAs ([afterwards] (SettingsSaving::Saved how)
        {
            if (how == SettingsSaving::Saved::yes)
                afterwards();
        });
    }));
}
