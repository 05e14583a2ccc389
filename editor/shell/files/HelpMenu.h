#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "shell/files/FileMessages.h"
#include "shell/platform/Dialogs.h"
#include "shell/platform/DocumentOpener.h"

#include <functional>

// The Help menu and the owner's manual: the manual is written into the data
// folder at start, and View help opens it in the desktop's viewer or says
// where it is and why it could not be opened. Message thread only.
class HelpMenu
{
public:
    struct Outlets
    {
        std::function<void()> showAbout;
    };

    HelpMenu (Dialogs& dialogs, DocumentOpener& opener, const FileMessages& messages);

    void openHelpMenu (juce::Component& button);
    void viewHelp();

    // At start: the embedded manual into the data folder, unless it is there.
    void exportManual();
    const juce::String& getManualPath() const noexcept      { return manualPath; }

    Outlets outlets;

private:
    Dialogs& dialogs;
    DocumentOpener& opener;
    const FileMessages& messages;

    juce::String manualPath;
    // Why the manual could not be written at start; empty when it was.
    juce::String manualProblem;

    JUCE_DECLARE_WEAK_REFERENCEABLE (HelpMenu)
    JUCE_DECLARE_NON_COPYABLE (HelpMenu)
};
