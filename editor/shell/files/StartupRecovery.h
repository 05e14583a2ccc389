#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "shell/files/EditKeeping.h"
#include "shell/files/FileCommands.h"
#include "shell/files/FileMessages.h"
#include "shell/files/StartupImages.h"
#include "shell/platform/Dialogs.h"
#include "store/SettingsImage.h"

#include <functional>
#include <optional>

// How the editor's start comes out: both images filled from the working copy
// or the factory image, what went wrong told once the window shows (a data
// folder that cannot be written or that another editor holds, a working copy
// that failed its checks, with the offer to take back what of it is whole),
// then the file named at start loaded. Message thread only.
class StartupRecovery
{
public:
    struct Outlets
    {
        // The pages show the image taken back.
        std::function<void()> showLoadedSettings;
    };

    StartupRecovery (SettingsImage& current, SettingsImage& clean, Dialogs& dialogs, const FileMessages& messages,
                     EditKeeping& keeping, FileCommands& commands);

    // Fills both images, once the data folder is taken: from the working
    // copy, or from the factory image and why.
    const StartupReport& fillImages();
    // Tells, once, what went wrong at start. Then loads the file named at
    // start, if any.
    void tellStartupProblems();
    // A file to load once the start's problems are told, as File > Load
    // loads a file chosen: the one named on the command line.
    void loadAtStart (const juce::File& file)                   { fileAtStart = file; }

    const StartupReport& getStartupReport() const noexcept      { return startup; }

    Outlets outlets;

private:
    void loadFileAtStart();
    void offerRecovery();
    void recoverWholeBlocks();

    SettingsImage& current;
    SettingsImage& clean;
    Dialogs& dialogs;
    const FileMessages& messages;
    EditKeeping& keeping;
    FileCommands& commands;

    StartupReport startup;
    std::optional<juce::File> fileAtStart;
    bool startupTold = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (StartupRecovery)
    JUCE_DECLARE_NON_COPYABLE (StartupRecovery)
};
