/*
 * Builds the Help menu, writes the manual at start and opens it on request. exportManual records
 * the manual's path and any export error; viewHelp reads both to say where the file is and why it
 * could not be shown.
 */
#include "shell/files/HelpMenu.h"

#include "shell/files/ManualExport.h"
#include "shell/keys/Shortcuts.h"
#include "shell/platform/WhileAlive.h"
#include "store/DataFolder.h"
#include "store/FileProblem.h"

namespace
{
    const char* const manualNotOpened = "The manual could not be opened. It is at:\n";
    const char* const manualMissing = "The manual could not be opened:\n";
}

HelpMenu::HelpMenu (Dialogs& shownDialogs, DocumentOpener& documentOpener, const FileMessages& shownMessages)
    : dialogs (shownDialogs), opener (documentOpener), messages (shownMessages)
{
}

void HelpMenu::openHelpMenu (juce::Component& button)
{
    // Closes any menu still showing before this one opens.
    juce::PopupMenu::dismissAllActiveMenus();

    const std::vector<Dialogs::MenuItem> items { { "View help", true, Shortcuts::textOf (Shortcuts::Command::help) },
                                                 { "About" } };

    dialogs.showItemMenu (items, button, whileAlive (*this, [] (HelpMenu& help, int index)
    {
        // Indices follow the items' order: 0 is View help, 1 is About; any other index does
        // nothing, as does About without an outlet.
        if (index == 0)
            help.viewHelp();
        else if (index == 1 && help.outlets.showAbout != nullptr)
            help.outlets.showAbout();
    }));
}

void HelpMenu::exportManual()
{
    const auto exported = exportEmbeddedManual();
    // The path is set even when the export failed, so View help can still name where the manual
    // belongs.
    manualPath = DataFolder::manual().getFullPathName();
    manualProblem = exported.failed() ? exported.getErrorMessage() : juce::String();
}

void HelpMenu::viewHelp()
{
    using FileProblem::pathForUser;
    const juce::File manual (manualPath);

    if (! manual.existsAsFile())
    {
        messages.info (manualMissing + pathForUser (manual) + "\n"
                       + (manualProblem.isNotEmpty() ? manualProblem : juce::String ("The file is missing.")));
        return;
    }

    // Without a viewer the user is told where the manual is, to open it by
    // hand. A failure that shows later does not replace a box that came
    // up meanwhile.
    const auto notOpened = manualNotOpened + pathForUser (manual);
    const auto failedLater = whileAlive (*this, [notOpened] (HelpMenu& help)
    {
        if (help.messages.noBoxShown())
            help.messages.info (notOpened);
    });

    // False means it failed at once and is told now; a later failure comes through failedLater
    // instead.
    if (! opener.open (manual, failedLater))
        messages.info (notOpened);
}
