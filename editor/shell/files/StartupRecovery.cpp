/*
 * Fills both images at start and later tells the start's problems, then loads any file named at
 * start. fillImages keeps the report that tellStartupProblems and offerRecovery read, so it runs
 * first. Only the first problem found is told: an unwritable data folder, a folder another editor
 * holds, or a refused working copy, whose whole blocks may be taken back from the file where it
 * was kept.
 */
#include "shell/files/StartupRecovery.h"

#include "shell/files/FileTexts.h"
#include "shell/overlay/BoxTitles.h"
#include "shell/platform/WhileAlive.h"
#include "store/AtomicFile.h"
#include "store/DataFolder.h"
#include "store/FileProblem.h"
#include "store/WholeBlocks.h"

namespace
{
    const char* const recover = "Recover";
    const char* const factorySettings = "Factory Settings";

    using FileProblem::pathForUser;

    juce::String multisText (size_t count)
    {
        // Example: 1 gives "1 multi" and 3 gives "3 multis"; the caller passes no zero, as it
        // checks the list is not empty.
        return count == 1 ? juce::String ("1 multi") : juce::String (static_cast<int> (count)) + " multis";
    }
}

StartupRecovery::StartupRecovery (SettingsImage& currentImage, SettingsImage& cleanImage, Dialogs& shownDialogs,
                                  const FileMessages& shownMessages, EditKeeping& editKeeping, FileCommands& fileCommands)
    : current (currentImage), clean (cleanImage), dialogs (shownDialogs), messages (shownMessages), keeping (editKeeping),
      commands (fileCommands)
{
}

const StartupReport& StartupRecovery::fillImages()
{
    startup = fillStartupImages (current, clean, keeping.getWorkingCopy(),
                                 keeping.dataFolderInUse() ? FolderUse::readOnly : FolderUse::own);
    return startup;
}

void StartupRecovery::tellStartupProblems()
{
    // std::exchange sets the flag and returns its old value, so every call after the first returns
    // here.
    if (std::exchange (startupTold, true))
        return;

    // The load waits until the user has closed the folder warning.
    const auto thenLoad = whileAlive (*this, [] (StartupRecovery& recovery) { recovery.loadFileAtStart(); });

    if (const auto& problem = keeping.getFolderProblem(); problem.isNotEmpty())
    {
        messages.warningThen ("The editor cannot keep its files in " + pathForUser (DataFolder::location()) + ".\n"
                              + problem + "\nEdits last only until the editor closes: save them to a settings file.",
                              thenLoad);
        return;
    }

    if (keeping.dataFolderInUse())
    {
        messages.warning ("Another editor is already open on " + pathForUser (keeping.getDataFolder())
                          + " and keeps the working copy there.\n"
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

void StartupRecovery::loadFileAtStart()
{
    // Cleared before loading, so the file is loaded at most once however often this runs.
    if (const auto file = std::exchange (fileAtStart, std::nullopt))
        commands.loadFile (*file);
}

void StartupRecovery::offerRecovery()
{
    auto text = "The working copy of the settings failed its checks.\n" + startup.refusedBecause + "\n";

    if (startup.notMovedBecause.isEmpty())
        text += "It is kept as " + pathForUser (startup.keptAs) + ".\n";
    else
        text += "It stays at " + pathForUser (startup.keptAs) + " and will not be overwritten: it could not be moved aside.\n"
                + startup.notMovedBecause + "\n";

    text += "The editor starts on the factory settings.";

    const auto& whole = startup.whole;

    // With no whole block there is nothing to choose: a warning, then the pending load.
    if (! whole.any())
    {
        messages.warningThen (text + "\nNothing of it can be taken back: no block in it is whole.",
                              whileAlive (*this, [] (StartupRecovery& recovery) { recovery.loadFileAtStart(); }));
        return;
    }

    juce::StringArray parts;

    if (whole.global)
        parts.add ("the global settings");

    if (! whole.multis.empty())
        parts.add (multisText (whole.multis.size()));

    // Example: a whole global block and three whole multis read "Still whole in it: the global
    // settings and 3 multis."
    text += "\nStill whole in it: " + parts.joinIntoString (" and ") + ". Recover takes them back.";

    dialogs.askChoice (BoxTitle::warning, text, { recover, factorySettings },
                       whileAlive (*this, [] (StartupRecovery& recovery, int index)
    {
        // Index 0 is Recover; any other answer keeps the factory image. Either way the pending
        // load runs next.
        if (index == 0)
            recovery.recoverWholeBlocks();

        recovery.loadFileAtStart();
    }));
}

void StartupRecovery::recoverWholeBlocks()
{
    juce::MemoryBlock bytes;

    // A read failure is warned about with the file's path, and the image stays on the factory
    // settings.
    if (auto read = readWholeFile (startup.keptAs, bytes); read.failed())
    {
        messages.warning (FileTexts::failureText ("The settings could not be taken back.", startup.keptAs, read.getErrorMessage()));
        return;
    }

    // Only what is whole now: the file may have changed since the start.
    takeWholeBlocks (current, bytes, findWholeBlocks (bytes));

    if (outlets.showLoadedSettings != nullptr)
        outlets.showLoadedSettings();

    keeping.saveTempConfig();
}
