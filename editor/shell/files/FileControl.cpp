// The File and Help menus, the working copy, the exit prompt and the manual.
#include "shell/files/FileControl.h"

#include "shell/files/FactoryMultiRebuild.h"
#include "shell/files/ManualExport.h"
#include "shell/files/SettingsEdits.h"
#include "shell/overlay/BoxTitles.h"
#include "shell/platform/WhileAlive.h"
#include "store/DataFolder.h"
#include "store/SettingsFiles.h"

namespace
{
    namespace FileText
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

        if (file.isAChildOf (home))
            return "~/" + file.getRelativePathFrom (home);

        return file.getFullPathName();
    }
}

FileControl::FileControl (SettingsImage& currentImage, SettingsImage& cleanImage, Dialogs& shownDialogs,
                            DocumentOpener& documentOpener, bool develop)
    : current (currentImage), clean (cleanImage), dialogs (shownDialogs), opener (documentOpener), developMode (develop)
{
}

void FileControl::show (const juce::String& message)
{
    if (outlets.showMessage != nullptr)
        outlets.showMessage (FileText::info, message);
}

void FileControl::openFileMenu (juce::Component& button)
{
    juce::StringArray items { "Load", "Save", "SaveAs" };

    if (developMode)
        items.addArray ({ "Load Factory Multis", "Save Factory Multis" });

    items.add ("Exit");

    dialogs.showMenu (items, button, whileAlive (*this, [items] (FileControl& files, int index)
    {
        const auto chosen = items[index];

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
    juce::PopupMenu::dismissAllActiveMenus();

    const juce::StringArray items { "View help", "About" };

    dialogs.showMenu (items, button, whileAlive (*this, [] (FileControl& files, int index)
    {
        if (index == 0)
            files.viewHelp();
        else if (index == 1 && files.outlets.showAbout != nullptr)
            files.outlets.showAbout();
    }));
}

bool FileControl::hasEdits() const
{
    return settingsDiffer (current, clean);
}

void FileControl::takeCleanCopy()
{
    clean = current;
}

bool FileControl::saveImageTo (const juce::File& file)
{
    auto written = std::make_unique<SettingsImage> (current);

    if (! saveSettingsFile (*written, file.getFullPathName()))
        return false;

    // The image now carries the checksums the file holds.
    current = *written;
    return true;
}

void FileControl::saveTempConfig()
{
    if (DataFolder::ensureExists())
        saveImageTo (DataFolder::workingCopy());
}

void FileControl::loadFile()
{
    dialogs.chooseFileToOpen (FileText::loadTitle, filePattern, whileAlive (*this, [] (FileControl& files, std::optional<juce::File> chosen)
    {
        if (chosen.has_value())
            files.loadChosenFile (*chosen);
    }));
}

void FileControl::loadChosenFile (const juce::File& chosen)
{
    // The loader validates a scratch copy: a refused file changes nothing.
    if (! loadSettingsFile (current, chosen.getFullPathName()))
    {
        show (FileText::loadFailed);
        return;
    }

    show (FileText::loaded);
    takeCleanCopy();
    rememberedFile = chosen;

    if (outlets.showLoadedSettings != nullptr)
        outlets.showLoadedSettings();

    saveTempConfig();
}

bool FileControl::saveSettingsTo (const juce::File& file)
{
    if (! saveImageTo (file))
    {
        show (FileText::saveFailed);
        return false;
    }

    show (FileText::saved);
    takeCleanCopy();
    // The next start resumes from what was saved.
    saveTempConfig();
    return true;
}

void FileControl::saveFile (std::function<void()> afterwards)
{
    if (rememberedFile.has_value())
    {
        saveSettingsTo (*rememberedFile);

        if (afterwards != nullptr)
            afterwards();

        return;
    }

    dialogs.chooseFileToSave (FileText::saveTitle, filePattern,
                              whileAlive (*this, [afterwards] (FileControl& files, std::optional<juce::File> chosen)
    {
        if (chosen.has_value() && files.saveSettingsTo (*chosen))
            files.rememberedFile = *chosen;

        if (afterwards != nullptr)
            afterwards();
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
        if (chosen.has_value())
            files.loadChosenFactoryFile (*chosen);
    }));
}

void FileControl::loadChosenFactoryFile (const juce::File& chosen)
{
    if (! loadFactoryFile (current, chosen.getFullPathName()))
    {
        show (FileText::factoryLoadFailed);
        return;
    }

    show (FileText::factoryLoaded);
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
        const bool ok = saveFactoryFile (*written, chosen->getFullPathName());

        if (ok)
            files.current = *written;

        files.show (ok ? FileText::factorySaved : FileText::factorySaveFailed);
    }));
}

void FileControl::confirmExit (std::function<void()> afterwards)
{
    const auto done = [afterwards]
    {
        if (afterwards != nullptr)
            afterwards();
    };

    if (! hasEdits())
        return done();

    dialogs.askOkCancel (FileText::info, FileText::exitQuestion, whileAlive (*this, [done] (FileControl& files, bool ok)
    {
        // A successful save has written the working copy already.
        const auto keepEdits = whileAlive (files, [done] (FileControl& still)
        {
            if (still.hasEdits())
                still.saveTempConfig();

            done();
        });

        if (ok)
            files.saveFile (keepEdits);
        else
            keepEdits();
    }));
}

void FileControl::keepEditsForNextStart()
{
    if (hasEdits())
        saveTempConfig();
}

void FileControl::exportManual()
{
    manualPath = exportEmbeddedManual();
}

void FileControl::viewHelp()
{
    const juce::File manual (manualPath);

    if (! manual.existsAsFile())
        return;

    // Without a viewer the user is told where the manual is, to open it by
    // hand. A failure that shows later does not replace a box that came
    // up meanwhile.
    const auto notOpened = FileText::manualNotOpened + pathForUser (manual);
    const auto failedLater = whileAlive (*this, [notOpened] (FileControl& files)
    {
        if (files.outlets.nothingShown != nullptr && files.outlets.nothingShown())
            files.show (notOpened);
    });

    if (! opener.open (manual, failedLater))
        show (notOpened);
}
