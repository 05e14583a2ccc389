// The File and Help menus, the working copy, the exit prompt and the manual.
#include "shell/MainComponent.h"

#include "shell/overlay/BoxTitles.h"
#include "shell/files/FactoryMultiRebuild.h"
#include "shell/files/ManualExport.h"
#include "shell/files/SettingsEdits.h"
#include "store/DataFolder.h"
#include "store/SettingsFiles.h"

namespace
{
    namespace Text
    {
        using BoxTitle::info;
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
    }

    // A path as the user would type it, the home folder as "~".
    juce::String pathForUser (const juce::File& file)
    {
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

        // Only paths inside the home folder get the short form, so a home folder with docs/m.pdf
        // in it gives "~/docs/m.pdf"; any other path is shown in full.
        if (file.isAChildOf (home))
            return "~/" + file.getRelativePathFrom (home);

        return file.getFullPathName();
    }
}

void MainComponent::openFileMenu (juce::Component& button)
{
    // The list is built on each call: in develop mode the two factory items go before "Exit".
    juce::StringArray items { "Load", "Save", "SaveAs" };

    if (platform.developMode)
        items.addArray ({ "Load Factory Multis", "Save Factory Multis" });

    items.add ("Exit");

    platform.dialogs->showMenu (items, button, whileAlive ([items] (MainComponent& main, int index)
    {
        // The choice is matched by its text from the captured list, so it stays right whether or
        // not the factory items are present; an index outside the list gives an empty string,
        // which matches no item.
        const auto chosen = items[index];

        if (chosen == "Load")                      main.loadFile();
        else if (chosen == "Save")                 main.saveFile();
        else if (chosen == "SaveAs")               main.saveFileAs();
        else if (chosen == "Load Factory Multis")  main.loadFactoryMultis();
        else if (chosen == "Save Factory Multis")  main.saveFactoryMultis();
        else if (chosen == "Exit")                 main.exitAfterPrompt();
    }));
}

void MainComponent::openHelpMenu (juce::Component& button)
{
    juce::PopupMenu::dismissAllActiveMenus();

    const juce::StringArray items { "View help", "About" };

    platform.dialogs->showMenu (items, button, whileAlive ([] (MainComponent& main, int index)
    {
        // About runs only when a hook has been installed.
        if (index == 0)
            main.viewHelp();
        else if (index == 1 && main.showAbout != nullptr)
            main.showAbout();
    }));
}

bool MainComponent::hasEdits() const
{
    // Edits exist while the current image differs from the clean copy; a load or a successful save
    // makes them equal again.
    return settingsDiffer (*currentImage, *cleanImage);
}

void MainComponent::takeCleanCopy()
{
    *cleanImage = *currentImage;
}

bool MainComponent::saveImageTo (const juce::File& file)
{
    // The file is written from a copy, so a failed save leaves the current image unchanged.
    auto written = std::make_unique<SettingsImage> (*currentImage);

    if (! saveSettingsFile (*written, file.getFullPathName()))
        return false;

    // The image now carries the checksums the file holds.
    *currentImage = *written;
    return true;
}

void MainComponent::saveTempConfig()
{
    // The working copy is written only when the data folder exists or can be made, and a failed
    // write is not reported.
    if (DataFolder::ensureExists())
        saveImageTo (DataFolder::workingCopy());
}

void MainComponent::loadFile()
{
    platform.dialogs->chooseFileToOpen (Text::loadTitle, filePattern, whileAlive ([] (MainComponent& main, std::optional<juce::File> chosen)
    {
        if (chosen.has_value())
            main.loadChosenFile (*chosen);
    }));
}

void MainComponent::loadChosenFile (const juce::File& chosen)
{
    // The loader validates a scratch copy: a refused file changes nothing.
    if (! loadSettingsFile (*currentImage, chosen.getFullPathName()))
    {
        showMessageWindow (Text::info, Text::loadFailed);
        return;
    }

    showMessageWindow (Text::info, Text::loaded);
    // Taking the clean copy right after the load means hasEdits stays false until the next edit.
    takeCleanCopy();
    // A later Save writes to this file without asking.
    rememberedFile = chosen;
    showLoadedSettings();
    saveTempConfig();
}

bool MainComponent::saveSettingsTo (const juce::File& file)
{
    if (! saveImageTo (file))
    {
        showMessageWindow (Text::info, Text::saveFailed);
        return false;
    }

    showMessageWindow (Text::info, Text::saved);
    takeCleanCopy();
    // The next start resumes from what was saved.
    saveTempConfig();
    return true;
}

void MainComponent::saveFile (std::function<void()> afterwards)
{
    // With a remembered file no chooser opens, and afterwards runs even when the write failed; the
    // failure box has already been shown.
    if (rememberedFile.has_value())
    {
        saveSettingsTo (*rememberedFile);

        if (afterwards != nullptr)
            afterwards();

        return;
    }

    platform.dialogs->chooseFileToSave (Text::saveTitle, filePattern,
                                        whileAlive ([afterwards] (MainComponent& main, std::optional<juce::File> chosen)
    {
        // The file is remembered only after a successful save, and afterwards runs as well when
        // the user cancels or the save fails.
        if (chosen.has_value() && main.saveSettingsTo (*chosen))
            main.rememberedFile = *chosen;

        if (afterwards != nullptr)
            afterwards();
    }));
}

void MainComponent::saveFileAs()
{
    platform.dialogs->chooseFileToSave (Text::saveTitle, filePattern, whileAlive ([] (MainComponent& main, std::optional<juce::File> chosen)
    {
        // The remembered file stays: a later Save still writes to the file last
        // loaded or saved through Load or Save.
        if (chosen.has_value())
            main.saveSettingsTo (*chosen);
    }));
}

void MainComponent::loadFactoryMultis()
{
    // The develop-mode check is repeated here, so any other caller does nothing outside develop
    // mode.
    if (! platform.developMode)
        return;

    platform.dialogs->chooseFileToOpen (Text::loadTitle, factoryFilePattern, whileAlive ([] (MainComponent& main, std::optional<juce::File> chosen)
    {
        if (chosen.has_value())
            main.loadChosenFactoryFile (*chosen);
    }));
}

void MainComponent::loadChosenFactoryFile (const juce::File& chosen)
{
    if (! loadFactoryFile (*currentImage, chosen.getFullPathName()))
    {
        showMessageWindow (Text::info, Text::factoryLoadFailed);
        return;
    }

    showMessageWindow (Text::info, Text::factoryLoaded);
    // No clean copy is taken here, so a factory load counts as an edit for the exit prompt.
    rebuildFromFirstMulti (*currentImage);
    showLoadedSettings();
    saveTempConfig();
}

void MainComponent::saveFactoryMultis()
{
    if (! platform.developMode)
        return;

    platform.dialogs->chooseFileToSave (Text::saveTitle, factoryFilePattern, whileAlive ([] (MainComponent& main, std::optional<juce::File> chosen)
    {
        if (! chosen.has_value())
            return;

        // Through a copy, as every save: a failed one leaves the image as it was.
        auto written = std::make_unique<SettingsImage> (*main.currentImage);
        // ok decides only whether the copy replaces the image; the clean copy is left as it was.
        const bool ok = saveFactoryFile (*written, chosen->getFullPathName());

        if (ok)
            *main.currentImage = *written;

        main.showMessageWindow (Text::info, ok ? Text::factorySaved : Text::factorySaveFailed);
    }));
}

void MainComponent::confirmExit (std::function<void()> afterwards)
{
    // Wraps afterwards so that a null callback is skipped.
    const auto done = [afterwards]
    {
        if (afterwards != nullptr)
            afterwards();
    };

    // Without edits nothing is asked and afterwards runs at once.
    if (! hasEdits())
        return done();

    // OK saves first, through the chooser when no file is remembered; Cancel skips the save.
    // Either way keepEdits runs and then done, so the exit goes ahead even when the save was
    // cancelled or failed.
    platform.dialogs->askOkCancel (Text::info, Text::exitQuestion, whileAlive ([done] (MainComponent& main, bool ok)
    {
        // A successful save has written the working copy already.
        const auto keepEdits = [self = main.asyncSelf, done]
        {
            // After a successful save the images are equal and nothing more is written; after a
            // cancelled or failed save the edits still reach the working copy.
            if (auto* still = self.getComponent(); still != nullptr && still->hasEdits())
                still->saveTempConfig();

            done();
        };

        if (ok)
            main.saveFile (keepEdits);
        else
            keepEdits();
    }));
}

void MainComponent::keepEditsForNextStart()
{
    if (hasEdits())
        saveTempConfig();
}

void MainComponent::exportManual()
{
    // viewHelp does nothing when no file exists at this path.
    manualPath = exportEmbeddedManual();
}

void MainComponent::viewHelp()
{
    const juce::File manual (manualPath);

    if (! manual.existsAsFile())
        return;

    // Without a viewer the user is told where the manual is, to open it by
    // hand. A failure that shows later does not replace a box that came
    // up meanwhile.
    const auto notOpened = Text::manualNotOpened + pathForUser (manual);
    // Checks that the component still exists and that no overlay is showing before it puts up the
    // box.
    const auto failedLater = [self = asyncSelf, notOpened]
    {
        if (auto* main = self.getComponent(); main != nullptr && main->isOverlayClosed())
            main->showMessageWindow (Text::info, notOpened);
    };

    // A false return means the viewer did not start, so the box shows at once; failedLater covers
    // a failure that is only reported afterwards.
    if (! platform.opener->open (manual, failedLater))
        showMessageWindow (Text::info, notOpened);
}
