#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "shell/files/StartupImages.h"
#include "shell/files/WorkingCopyKeeper.h"
#include "shell/platform/Dialogs.h"
#include "shell/platform/DocumentOpener.h"
#include "shell/ShellTimings.h"
#include "store/DataFolderLock.h"
#include "store/SettingsImage.h"
#include "store/WorkingCopy.h"

#include <functional>
#include <optional>

// The File and Help menus and what they do with the settings: load, save and
// save as of the settings file, the factory-multi files of develop mode, the
// working copy, the exit prompt and the exported manual. It works on the
// owner's current and clean images, which outlive it; what shows the
// result and what the loaded settings change is the owner's, through the
// outlets. The commands with a chooser or a prompt return at once and go
// on when the user has answered. Every failure is told with its file and
// its reason; an exit never drops edits that could not be kept without the
// user's word, and a load never replaces edits that no settings file holds
// without it. The working copy follows the edits, written on a thread of
// its own, by the one editor that holds the data folder. Message thread
// only.
class FileControl
{
public:
    struct Outlets
    {
        std::function<void (const juce::String& title, const juce::String& message)> showMessage;
        // The same box; afterwards runs once the user has closed it and any
        // box that replaced it. Without it, afterwards runs at once.
        std::function<void (const juce::String& title, const juce::String& message,
                            std::function<void()> afterwards)> showMessageThen;
        // True while no box shows, so that a late failure may show its own.
        std::function<bool()> nothingShown;
        // The pages show the image just loaded.
        std::function<void()> showLoadedSettings;
        std::function<void()> showAbout;
        std::function<void()> exit;
    };

    enum class Saved { yes, failed, cancelled };

    // The working copy is compared with the image every workingCopyCheckMs.
    FileControl (SettingsImage& current, SettingsImage& clean, Dialogs& dialogs, DocumentOpener& opener, bool developMode,
                 int workingCopyCheckMs = ShellTimings {}.workingCopyCheckMs);

    // At start: the data folder, the manual and both images from the
    // working copy or the factory image; from then on the working copy
    // follows the image, unless another editor holds the data folder.
    void startUp();
    // Tells, once, what went wrong at start: a data folder that cannot be
    // written or that another editor holds, a working copy that failed its
    // checks (offering to take back what of it is whole). Then loads the file
    // named at start, if any.
    void tellStartupProblems();
    // A file to load once the start's problems are told, as File > Load
    // loads a file chosen: the one named on the command line.
    void loadAtStart (const juce::File& file)   { fileAtStart = file; }

    void openFileMenu (juce::Component& button);
    void openHelpMenu (juce::Component& button);

    // File > Load: the chooser, then the file as below.
    void loadFile();
    // The one way a settings file is loaded: when the settings hold edits
    // that no settings file holds, asks first whether to save them, to
    // discard them or to leave the load.
    void loadFile (const juce::File& file);
    // Saves to the remembered file, else through the chooser; afterwards runs
    // when that is done, with how it went.
    void saveFile (std::function<void (Saved)> afterwards = {});
    void saveFileAs();
    void loadFactoryMultis();
    void saveFactoryMultis();
    void viewHelp();

    // The exit prompt: when the settings were edited since the last load or
    // save, offers to save them and keeps them in the working copy; afterwards
    // runs once the edits are kept, at once when nothing was edited. A save
    // that fails, or edits that cannot be kept and the user does not let go,
    // keep the editor open.
    void confirmExit (std::function<void()> afterwards = {});
    // What became of the edits at an end that asks nothing.
    struct KeptEdits
    {
        bool anyEdits = false;
        juce::Result result = juce::Result::ok();
    };

    // The edits, if any, to the working copy only, now; nothing is shown.
    KeptEdits keepEditsForNextStart();
    // Writes the current image as the working copy and waits for it, noting
    // whether it holds edits that no settings file holds; nothing is shown.
    juce::Result saveTempConfig();

    // Another editor holds the data folder: this one keeps no working copy.
    bool dataFolderInUse() const noexcept                                   { return folderInUse; }

    // Whether the settings differ from the last loaded or saved ones, or
    // came from a working copy whose edits no settings file holds.
    bool hasEdits() const;

    const juce::String& getManualPath() const noexcept                      { return manualPath; }
    const std::optional<juce::File>& getRememberedFile() const noexcept     { return rememberedFile; }
    const StartupReport& getStartupReport() const noexcept                  { return startup; }

    Outlets outlets;

private:
    void exportManual();
    void loadFileAtStart();
    // With edits that no settings file holds, asks first: Save (then
    // replace once saved), Discard (replace) or Cancel.
    void askBeforeReplacingEdits (std::function<void (FileControl&)> replace);
    void loadChosenFile (const juce::File& chosen);
    void loadChosenFactoryFile (const juce::File& chosen);
    // Saves through a copy, so that a failed save leaves the image as it was.
    juce::Result saveImageTo (const juce::File& file);
    // Saves and tells the user; a successful save is the new clean state.
    bool saveSettingsTo (const juce::File& file);
    void takeCleanCopy();
    void show (const juce::String& message);
    void showWarning (const juce::String& message);
    void showWarningThen (const juce::String& message, std::function<void()> afterwards);
    // Keeps the edits in the working copy, then runs afterwards; when they
    // cannot be kept, asks first.
    void keepThenQuit (std::function<void()> afterwards);
    void askAboutUnkeptEdits (const juce::String& reason, std::function<void()> afterwards);
    // A background write of the working copy failed: true once told.
    bool tellWorkingCopyFailed (const juce::String& reason);
    void offerRecovery();
    void recoverWholeBlocks();

    SettingsImage& current;
    SettingsImage& clean;
    Dialogs& dialogs;
    DocumentOpener& opener;
    const bool developMode;

    const juce::String filePattern { "*.qz6;*.QZ6" };
    const juce::String factoryFilePattern { "*.QZF;*.qzf" };
    std::optional<juce::File> rememberedFile;
    std::optional<juce::File> fileAtStart;
    juce::String manualPath;
    juce::String manualProblem;
    juce::String folderProblem;

    const juce::File dataFolder;
    // Held from the start to the end: this editor writes the data folder.
    DataFolderLock folderLock;
    bool folderInUse = false;

    WorkingCopy workingCopy;
    StartupReport startup;
    // Edits of an earlier run that reached only the working copy.
    bool unsavedFromEarlierRun = false;
    bool startupTold = false;
    // A question on the way out is showing: a second close waits for it.
    bool exitAsked = false;

    // Writes the working copy on its own thread; gone before the rest.
    WorkingCopyKeeper keeper;

    JUCE_DECLARE_WEAK_REFERENCEABLE (FileControl)
    JUCE_DECLARE_NON_COPYABLE (FileControl)
};
