// The File and Help menus, the working copy, the exit prompt and the manual.
#include "shell/files/FileControl.h"

#include "shell/files/FactoryMultiRebuild.h"
#include "shell/files/ManualExport.h"
#include "shell/files/SettingsEdits.h"
#include "shell/keys/Shortcuts.h"
#include "shell/overlay/BoxTitles.h"
#include "shell/platform/WhileAlive.h"
#include "store/AtomicFile.h"
#include "store/DataFolder.h"
#include "store/FileProblem.h"
#include "store/SettingsFiles.h"
#include "store/WholeBlocks.h"

namespace
{
    namespace FileText
    {
        using BoxTitle::info;
        using BoxTitle::warning;
        // The exit question is also the text of the box shown before a load replaces edits.
        const char* const loadTitle = "Load File";
        const char* const saveTitle = "Save File";
        const char* const exitQuestion = "Would you like to save the edited Multi and Global settings?";

        const char* const loaded = "Load file completed.";
        const char* const loadFailed = "Load file failed.";
        const char* const saved = "Save file completed.";
        const char* const saveFailed = "Save file failed.";
        const char* const factoryLoaded = "Load factory-multis completed.";
        const char* const factoryLoadFailed = "Load factory-multis failed.";
        const char* const factorySaved = "Save factory-multis completed.";
        const char* const factorySaveFailed = "Save factory-multis failed.";
        const char* const manualNotOpened = "The manual could not be opened. It is at:\n";
        const char* const manualMissing = "The manual could not be opened:\n";

        // Answers of the unkept-edits box, read by its callback as indices 0, 1 and 2.
        const char* const saveElsewhere = "Save As";
        const char* const quitAnyway = "Quit Anyway";
        const char* const stay = "Stay";
        // Answers of the recovery box: Recover is index 0.
        const char* const recover = "Recover";
        const char* const factorySettings = "Factory Settings";

        // Answers of the box before a load replaces edits: Save is 0, Discard 1, Cancel 2.
        const char* const save = "Save";
        const char* const discard = "Discard";
        const char* const cancel = "Cancel";

        const char* const notKept = "The edited settings could not be kept for the next start.";
    }

    using FileProblem::pathForUser;

    // The command's own first line, then the file and the reason; a reason
    // that names the file already stands alone.
    juce::String failureText (const juce::String& first, const juce::File& file, const juce::String& reason)
    {
        // A reason that already contains this path gives two lines, first and reason. Any other
        // reason gives three lines: first, the path, then the reason.
        const auto where = pathForUser (file);

        if (reason.contains (where))
            return first + "\n" + reason;

        return first + "\n" + where + "\n" + reason;
    }

    juce::String multisText (size_t count)
    {
        // A count of 1 gives "1 multi" and a count of 3 gives "3 multis".
        return count == 1 ? juce::String ("1 multi") : juce::String (static_cast<int> (count)) + " multis";
    }
}

FileControl::FileControl (SettingsImage& currentImage, SettingsImage& cleanImage, Dialogs& shownDialogs,
                            DocumentOpener& documentOpener, bool develop, int workingCopyCheckMs)
    : current (currentImage), clean (cleanImage), dialogs (shownDialogs), opener (documentOpener), developMode (develop),
      dataFolder (DataFolder::location()),
      workingCopy (DataFolder::workingCopy()),
      // On the writer's thread: the folder and the working copy, nothing of the window.
      keeper (currentImage, [this] (const SettingsImage& image, bool unsavedEdits)
      {
          // Runs on the keeper's thread. A folder removed since the start is made again before
          // each write, and a failure to make it is returned instead of the write's result.
          if (auto folder = DataFolder::ensureExists (dataFolder); folder.failed())
              return folder;

          return workingCopy.save (image, unsavedEdits);
      }, workingCopyCheckMs)
{
    // Through these outlets the keeper learns whether the image holds unsaved edits and reports
    // failed background writes. The result of tellWriteFailed says whether the user was told.
    keeper.outlets.holdsUnsavedEdits = [this] { return hasEdits(); };
    keeper.outlets.tellWriteFailed = [this] (const juce::String& reason) { return tellWorkingCopyFailed (reason); };
}

void FileControl::show (const juce::String& message)
{
    // Without a showMessage outlet the message is dropped.
    if (outlets.showMessage != nullptr)
        outlets.showMessage (FileText::info, message);
}

void FileControl::showWarning (const juce::String& message)
{
    if (outlets.showMessage != nullptr)
        outlets.showMessage (FileText::warning, message);
}

void FileControl::showWarningThen (const juce::String& message, std::function<void()> afterwards)
{
    // Without showMessageThen, the warning is shown and afterwards runs at once rather than after
    // the box closes.
    if (outlets.showMessageThen != nullptr)
    {
        outlets.showMessageThen (FileText::warning, message, std::move (afterwards));
        return;
    }

    showWarning (message);
    afterwards();
}

//==============================================================================
void FileControl::startUp()
{
    // When the folder cannot be made, no lock is taken and folderProblem keeps the reason.
    if (auto folder = DataFolder::ensureExists (dataFolder); folder.failed())
        folderProblem = folder.getErrorMessage();
    else
        folderLock = DataFolderLock::take (dataFolder);

    // A folder that cannot be locked at all is taken as this editor's own.
    folderInUse = folderLock.holder() == DataFolderLock::Holder::another;

    // Runs before anything is shown; viewHelp later reads the path and the problem it records.
    exportManual();
    // Fills both images. The report is kept in startup, where tellStartupProblems and the recovery
    // steps read it later.
    startup = fillStartupImages (current, clean, workingCopy, folderInUse ? FolderUse::readOnly : FolderUse::own);
    // The unsaved edits of an earlier run count as edits until takeCleanCopy clears this flag
    // after a load or a save.
    unsavedFromEarlierRun = startup.unsavedEdits;

    // Not where no write can succeed, nor over a damaged copy that stays in its place.
    if (folderProblem.isEmpty() && ! folderInUse && startup.notMovedBecause.isEmpty())
        keeper.follow();
}

void FileControl::tellStartupProblems()
{
    // Runs once: a second call returns at once.
    if (std::exchange (startupTold, true))
        return;

    // The file given at start is loaded only after the warning box has closed.
    const auto thenLoad = whileAlive (*this, [] (FileControl& files) { files.loadFileAtStart(); });

    // Only the first case that applies is told, in this order: a folder that cannot be used, then
    // a folder held by another editor, then a refused working copy.
    if (folderProblem.isNotEmpty())
    {
        showWarningThen ("The editor cannot keep its files in " + pathForUser (DataFolder::location()) + ".\n"
                         + folderProblem + "\nEdits last only until the editor closes: save them to a settings file.",
                         thenLoad);
        return;
    }

    if (folderInUse)
    {
        showWarning ("Another editor is already open on " + pathForUser (dataFolder) + " and keeps the working copy there.\n"
                     "This one keeps none: its edits last only until it closes. Save them to a settings file to keep them.");
        return;
    }

    if (startup.refused())
    {
        offerRecovery();
        return;
    }

    loadFileAtStart();
}

void FileControl::loadFileAtStart()
{
    // std::exchange empties fileAtStart, so the start file is loaded at most once.
    if (const auto file = std::exchange (fileAtStart, std::nullopt))
        loadFile (*file);
}

void FileControl::offerRecovery()
{
    auto text = "The working copy of the settings failed its checks.\n" + startup.refusedBecause + "\n";

    // An empty notMovedBecause means the damaged copy was moved to keptAs. Otherwise it stays in
    // place, and startUp did not start following, so it is not overwritten.
    if (startup.notMovedBecause.isEmpty())
        text += "It is kept as " + pathForUser (startup.keptAs) + ".\n";
    else
        text += "It stays at " + pathForUser (startup.keptAs) + " and will not be overwritten: it could not be moved aside.\n"
                + startup.notMovedBecause + "\n";

    text += "The editor starts on the factory settings.";

    const auto& whole = startup.whole;

    // With no whole block there is nothing to offer: the warning is shown, then the start file
    // follows.
    if (! whole.any())
    {
        showWarningThen (text + "\nNothing of it can be taken back: no block in it is whole.",
                         whileAlive (*this, [] (FileControl& files) { files.loadFileAtStart(); }));
        return;
    }

    juce::StringArray parts;

    // Example: a whole global block and 3 whole multis give "the global settings and 3 multis".
    if (whole.global)
        parts.add ("the global settings");

    if (! whole.multis.empty())
        parts.add (multisText (whole.multis.size()));

    text += "\nStill whole in it: " + parts.joinIntoString (" and ") + ". Recover takes them back.";

    // Index 0 is Recover. Any other answer keeps the factory image, and the start file loads after
    // either answer.
    dialogs.askChoice (FileText::warning, text, { FileText::recover, FileText::factorySettings },
                       whileAlive (*this, [] (FileControl& files, int index)
    {
        if (index == 0)
            files.recoverWholeBlocks();

        files.loadFileAtStart();
    }));
}

void FileControl::recoverWholeBlocks()
{
    juce::MemoryBlock bytes;

    // The kept copy is read again from keptAs, not taken from the report.
    if (auto read = readWholeFile (startup.keptAs, bytes); read.failed())
    {
        showWarning (failureText ("The settings could not be taken back.", startup.keptAs, read.getErrorMessage()));
        return;
    }

    // Only what is whole now: the file may have changed since the start.
    takeWholeBlocks (current, bytes, findWholeBlocks (bytes));

    if (outlets.showLoadedSettings != nullptr)
        outlets.showLoadedSettings();

    // The recovered blocks go to the working copy, with hasEdits() as their unsaved-edits flag.
    saveTempConfig();
}

//==============================================================================
void FileControl::openFileMenu (juce::Component& button)
{
    using Shortcuts::Command;
    using Shortcuts::textOf;

    std::vector<Dialogs::MenuItem> items { { "Load", true, textOf (Command::load) },
                                           { "Save", true, textOf (Command::save) },
                                           { "SaveAs", true, textOf (Command::saveAs) } };

    // Develop mode inserts the factory items before Exit.
    if (developMode)
        items.insert (items.end(), { { "Load Factory Multis" }, { "Save Factory Multis" } });

    items.push_back ({ "Exit", true, textOf (Command::exit) });

    dialogs.showItemMenu (items, button, whileAlive (*this, [items] (FileControl& files, int index)
    {
        if (index < 0 || index >= static_cast<int> (items.size()))
            return;

        // Items are matched by their text, so these strings must stay the same as those in the
        // list built above.
        const auto chosen = items[static_cast<size_t> (index)].text;

        if (chosen == "Load")                      files.loadFile();
        else if (chosen == "Save")                 files.saveFile();
        else if (chosen == "SaveAs")               files.saveFileAs();
        else if (chosen == "Load Factory Multis")  files.loadFactoryMultis();
        else if (chosen == "Save Factory Multis")  files.saveFactoryMultis();
        else if (chosen == "Exit" && files.outlets.exit != nullptr)
            files.outlets.exit();
    }));
}

void FileControl::openHelpMenu (juce::Component& button)
{
    // Closes any open menu, such as the File menu, before the Help menu opens.
    juce::PopupMenu::dismissAllActiveMenus();

    const std::vector<Dialogs::MenuItem> items { { "View help", true, Shortcuts::textOf (Shortcuts::Command::help) },
                                                 { "About" } };

    dialogs.showItemMenu (items, button, whileAlive (*this, [] (FileControl& files, int index)
    {
        // The indices follow the items vector: 0 is View help and 1 is About.
        if (index == 0)
            files.viewHelp();
        else if (index == 1 && files.outlets.showAbout != nullptr)
            files.outlets.showAbout();
    }));
}

bool FileControl::hasEdits() const
{
    // An earlier run's unkept edits count even when current equals clean, so the prompts still
    // ask.
    return unsavedFromEarlierRun || settingsDiffer (current, clean);
}

void FileControl::takeCleanCopy()
{
    // Called after each successful load or save: the clean image follows current, and the earlier
    // run's flag is dropped.
    clean = current;
    unsavedFromEarlierRun = false;
}

juce::Result FileControl::saveImageTo (const juce::File& file)
{
    // The copy is written, and current is replaced only once the save succeeds.
    auto written = std::make_unique<SettingsImage> (current);

    if (auto saved = saveSettingsFile (*written, file.getFullPathName()); saved.failed())
        return saved;

    // The image now carries the checksums the file holds.
    current = *written;
    return juce::Result::ok();
}

juce::Result FileControl::saveTempConfig()
{
    // Another editor owns the working copy: nothing is written, and the reason returned here is
    // what the exit steps show.
    if (folderInUse)
        return juce::Result::fail ("Another editor is open on " + pathForUser (dataFolder) + " and keeps its working copy there.");

    // Writes the current image now; hasEdits() records whether it holds edits that no settings
    // file holds.
    return keeper.writeNow (hasEdits());
}

FileControl::KeptEdits FileControl::keepEditsForNextStart()
{
    KeptEdits kept;
    // Without edits nothing is written and the result stays ok.
    kept.anyEdits = hasEdits();

    if (kept.anyEdits)
        kept.result = saveTempConfig();

    return kept;
}

bool FileControl::tellWorkingCopyFailed (const juce::String& reason)
{
    // Not over a box, nor over a question on the way out: told once the user can read it.
    if (exitAsked || (outlets.nothingShown != nullptr && ! outlets.nothingShown()))
        return false;

    showWarning (failureText (FileText::notKept, workingCopy.file(), reason)
                 + "\nSave them to a settings file to keep them.");
    return true;
}

//==============================================================================
void FileControl::loadFile()
{
    dialogs.chooseFileToOpen (FileText::loadTitle, filePattern, whileAlive (*this, [] (FileControl& files, std::optional<juce::File> chosen)
    {
        if (chosen.has_value())
            files.loadFile (*chosen);
    }));
}

void FileControl::loadFile (const juce::File& file)
{
    // Every settings load goes through the edits prompt.
    askBeforeReplacingEdits ([file] (FileControl& files) { files.loadChosenFile (file); });
}

void FileControl::askBeforeReplacingEdits (std::function<void (FileControl&)> replace)
{
    // With no edits, the replacement runs at once, inside this call.
    if (! hasEdits())
        return replace (*this);

    // The exit prompt's box, with a way back.
    dialogs.askChoice (FileText::info, FileText::exitQuestion, { FileText::save, FileText::discard, FileText::cancel },
                       Dialogs::Icon::none, whileAlive (*this, [replace] (FileControl& files, int index)
    {
        // Index 1 is Discard: the replacement runs without a save. Cancel or any other index does
        // nothing.
        if (index == 1)
            return replace (files);

        if (index != 0)
            return;

        // Saved first; a save that fails or is cancelled leaves the settings as they are.
        files.saveFile (whileAlive (files, [replace] (FileControl& still, Saved how)
        {
            if (how == Saved::yes)
                replace (still);
        }));
    }));
}

void FileControl::loadChosenFile (const juce::File& chosen)
{
    // The loader validates a scratch copy: a refused file changes nothing.
    if (auto loaded = loadSettingsFile (current, chosen.getFullPathName()); loaded.failed())
    {
        // A refused file changes nothing, and the failure is shown with its file.
        show (failureText (FileText::loadFailed, chosen, loaded.getErrorMessage()));
        return;
    }

    show (FileText::loaded);
    // The image becomes clean before the working copy is written, so the copy is recorded as
    // holding no unsaved edits.
    takeCleanCopy();
    // A later Save writes here without asking.
    rememberedFile = chosen;

    if (outlets.showLoadedSettings != nullptr)
        outlets.showLoadedSettings();

    saveTempConfig();
}

// Returns whether the file was written; both success and failure are shown to the user.
bool FileControl::saveSettingsTo (const juce::File& file)
{
    if (auto saved = saveImageTo (file); saved.failed())
    {
        show (failureText (FileText::saveFailed, file, saved.getErrorMessage()));
        return false;
    }

    show (FileText::saved);
    takeCleanCopy();
    // The next start resumes from what was saved.
    saveTempConfig();
    return true;
}

void FileControl::saveFile (std::function<void (Saved)> afterwards)
{
    // done accepts an empty afterwards.
    const auto done = [afterwards] (Saved how)
    {
        if (afterwards != nullptr)
            afterwards (how);
    };

    // With a remembered file the save happens inside this call and no chooser opens.
    if (rememberedFile.has_value())
        return done (saveSettingsTo (*rememberedFile) ? Saved::yes : Saved::failed);

    dialogs.chooseFileToSave (FileText::saveTitle, filePattern,
                              whileAlive (*this, [done] (FileControl& files, std::optional<juce::File> chosen)
    {
        if (! chosen.has_value())
            return done (Saved::cancelled);

        if (! files.saveSettingsTo (*chosen))
            return done (Saved::failed);

        // Only a successful save through the chooser becomes the remembered file.
        files.rememberedFile = *chosen;
        done (Saved::yes);
    }));
}

void FileControl::saveFileAs()
{
    dialogs.chooseFileToSave (FileText::saveTitle, filePattern, whileAlive (*this, [] (FileControl& files, std::optional<juce::File> chosen)
    {
        // The remembered file stays: a later Save still writes to the file last
        // loaded or saved through Load or Save.
        if (chosen.has_value())
            files.saveSettingsTo (*chosen);
    }));
}

void FileControl::loadFactoryMultis()
{
    if (! developMode)
        return;

    dialogs.chooseFileToOpen (FileText::loadTitle, factoryFilePattern, whileAlive (*this, [] (FileControl& files, std::optional<juce::File> chosen)
    {
        // The rest of the image is rebuilt from the loaded multis: edits go with it.
        if (chosen.has_value())
            files.askBeforeReplacingEdits ([file = *chosen] (FileControl& still) { still.loadChosenFactoryFile (file); });
    }));
}

void FileControl::loadChosenFactoryFile (const juce::File& chosen)
{
    if (auto loaded = loadFactoryFile (current, chosen.getFullPathName()); loaded.failed())
    {
        show (failureText (FileText::factoryLoadFailed, chosen, loaded.getErrorMessage()));
        return;
    }

    show (FileText::factoryLoaded);
    // The rebuild follows only a successful load. takeCleanCopy is not called, so the result
    // counts as edits wherever it differs from clean.
    rebuildFromFirstMulti (current);

    if (outlets.showLoadedSettings != nullptr)
        outlets.showLoadedSettings();

    saveTempConfig();
}

void FileControl::saveFactoryMultis()
{
    if (! developMode)
        return;

    dialogs.chooseFileToSave (FileText::saveTitle, factoryFilePattern, whileAlive (*this, [] (FileControl& files, std::optional<juce::File> chosen)
    {
        if (! chosen.has_value())
            return;

        // Through a copy, as every save: a failed one leaves the image as it was.
        auto written = std::make_unique<SettingsImage> (files.current);
        // Written through a copy, so a failed save leaves current untouched.
        const auto saved = saveFactoryFile (*written, chosen->getFullPathName());

        if (saved.failed())
            return files.show (failureText (FileText::factorySaveFailed, *chosen, saved.getErrorMessage()));

        // The copy, with what the save wrote into it, replaces the image.
        files.current = *written;
        files.show (FileText::factorySaved);
    }));
}

//==============================================================================
void FileControl::confirmExit (std::function<void()> afterwards)
{
    const auto done = [afterwards]
    {
        if (afterwards != nullptr)
            afterwards();
    };

    // Nothing was edited: afterwards runs at once, with no box.
    if (! hasEdits())
        return done();

    // A second close while the question is up is ignored until the box is answered.
    if (std::exchange (exitAsked, true))
        return;

    dialogs.askOkCancel (FileText::info, FileText::exitQuestion, whileAlive (*this, [done] (FileControl& files, bool ok)
    {
        // Cleared first, so a later close can ask again.
        files.exitAsked = false;

        // Declining the save still keeps the edits in the working copy before quitting.
        if (! ok)
            return files.keepThenQuit (done);

        files.saveFile (whileAlive (files, [done] (FileControl& still, Saved how)
        {
            // A failed save keeps the editor open, its message on show.
            if (how == Saved::failed)
                return;

            // A successful save has written the working copy already.
            if (how == Saved::yes)
                return done();

            // A cancelled chooser falls back to keeping the edits in the working copy before
            // quitting.
            still.keepThenQuit (done);
        }));
    }));
}

void FileControl::keepThenQuit (std::function<void()> afterwards)
{
    // If the edits are kept, the editor quits at once; if not, the user is asked.
    if (auto kept = saveTempConfig(); kept.failed())
        return askAboutUnkeptEdits (kept.getErrorMessage(), std::move (afterwards));

    afterwards();
}

void FileControl::askAboutUnkeptEdits (const juce::String& reason, std::function<void()> afterwards)
{
    // Set so that a second close waits, and warnings about background write failures stay back
    // while this box is up.
    exitAsked = true;

    const auto text = failureText (FileText::notKept, workingCopy.file(), reason)
                    + "\nSave them to a settings file, quit without them, or stay.";

    dialogs.askChoice (FileText::warning, text, { FileText::saveElsewhere, FileText::quitAnyway, FileText::stay },
                       whileAlive (*this, [afterwards] (FileControl& files, int index)
    {
        files.exitAsked = false;

        // Index 1, Quit Anyway, runs afterwards without the edits. Stay, or any other index, keeps
        // the editor open.
        if (index == 1)
            return afterwards();

        if (index != 0)
            return;

        // This save uses its own chooser and leaves the remembered file as it was.
        files.dialogs.chooseFileToSave (FileText::saveTitle, files.filePattern,
                                        whileAlive (files, [afterwards] (FileControl& still, std::optional<juce::File> chosen)
        {
            // Saved: the edits are in the user's file. Not saved: its message stays on show.
            if (chosen.has_value() && still.saveSettingsTo (*chosen))
                afterwards();
        }));
    }));
}

//==============================================================================
void FileControl::exportManual()
{
    // A failure is recorded, not shown; viewHelp tells it only when the manual is asked for.
    const auto exported = exportEmbeddedManual();
    manualPath = DataFolder::manual().getFullPathName();
    manualProblem = exported.failed() ? exported.getErrorMessage() : juce::String();
}

void FileControl::viewHelp()
{
    const juce::File manual (manualPath);

    // A missing manual is reported with the export's error when there is one, else as a missing
    // file.
    if (! manual.existsAsFile())
    {
        show (FileText::manualMissing + pathForUser (manual) + "\n"
              + (manualProblem.isNotEmpty() ? manualProblem : juce::String ("The file is missing.")));
        return;
    }

    // Without a viewer the user is told where the manual is, to open it by
    // hand. A failure that shows later does not replace a box that came
    // up meanwhile.
    const auto notOpened = FileText::manualNotOpened + pathForUser (manual);
    // A later failure is shown only if no other box is up at that moment.
    const auto failedLater = whileAlive (*this, [notOpened] (FileControl& files)
    {
        if (files.outlets.nothingShown != nullptr && files.outlets.nothingShown())
            files.show (notOpened);
    });

    // A false result is a failure known at once; a later failure arrives through failedLater.
    if (! opener.open (manual, failedLater))
        show (notOpened);
}
