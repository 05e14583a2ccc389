// Starts the programs of the staged install (install.staged_files) the way
// a desktop's launcher does, by the name its desktop entry gives, found
// through PATH, from a folder that has nothing of the build in it, and
// waits for their windows; the editor also as a file manager opens a
// settings file with it.
#include <gtest/gtest.h>

#include "support/ChildProgram.h"
#include "support/PollUntil.h"
#include "support/ScratchFolder.h"
#include "support/SettingsImages.h"
#include "support/X11Windows.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace
{
const juce::File installedBin (QZ61_STAGED_BIN);
const juce::File installedData (QZ61_STAGED_DATA);

// The Exec line of the installed desktop entry of that name.
juce::String execOf (const juce::String& entryName)
{
    const auto entry = installedData.getChildFile ("applications/" + entryName + ".desktop");
    juce::StringArray lines;
    entry.readLines (lines);

    for (const auto& line : lines)
        if (line.startsWith ("Exec="))
            return line.fromFirstOccurrenceOf ("=", false, false);

    return {};
}

// The entry's command as a launcher runs it, for one file or none: its field
// code %f becomes the file's path, quoted for the shell.
juce::String commandFor (const juce::String& exec, const juce::File& file = {})
{
    const auto path = file == juce::File() ? juce::String() : "'" + file.getFullPathName() + "'";
    return exec.replace ("%f", path).trimEnd();
}

// A launcher script in a scratch folder: runs the entry's command in the
// folder "cwd", with the installed bin first in PATH and the user's folders
// in the scratch folder.
juce::File writeLauncher (const ScratchFolder& scratch, const juce::String& command)
{
    const auto launcher = scratch.file ("launch");
    const auto quoted = [] (const juce::File& f) { return "'" + f.getFullPathName() + "'"; };

    EXPECT_TRUE (scratch.file ("cwd").createDirectory());
    EXPECT_TRUE (launcher.replaceWithText ("#!/bin/sh\n"
                                           "cd " + quoted (scratch.file ("cwd")) + " || exit 126\n"
                                           "export PATH=" + quoted (installedBin) + ":\"$PATH\"\n"
                                           "export XDG_CONFIG_HOME=" + quoted (scratch.file ("config")) + "\n"
                                           "export XDG_DATA_HOME=" + quoted (scratch.file ("data")) + "\n"
                                           "exec " + command + "\n", false, false, "\n"));
    EXPECT_TRUE (launcher.setExecutePermission (true));
    return launcher;
}

// The program's window once it shows under one of the names; 0 when none
// has shown within the ceiling or the program has ended first, whose exit
// status is then kept.
Window waitForWindow (Display* display, ChildProgram& program, const std::vector<std::string>& names, int& exitStatus)
{
    Window window = 0;
    pollUntil ([&]
    {
        for (const auto& name : names)
            if (window == 0)
                window = X11Windows::findViewable (display, name);

        exitStatus = window == 0 && exitStatus == -1 ? program.waitForExit (std::chrono::milliseconds (0)) : exitStatus;
        return window != 0 || exitStatus != -1;
    }, X11Windows::programStartCeiling);

    return window;
}

juce::String viewableNames (Display* display)
{
    juce::StringArray names;

    for (const auto window : X11Windows::viewableWindows (display))
        names.add ("\"" + juce::String (X11Windows::windowName (display, window)) + "\"");

    return names.joinIntoString (", ");
}

// Puts a caption of the test's own into a settings file for the test's time,
// and the file's old text back afterwards.
class CaptionFile
{
public:
    CaptionFile (juce::File settingsFile, const juce::String& caption) : file (std::move (settingsFile))
    {
        if (juce::MemoryBlock bytes; file.loadFileAsData (bytes))
            oldBytes = std::move (bytes);

        EXPECT_TRUE (file.getParentDirectory().createDirectory());
        EXPECT_TRUE (file.replaceWithText ("IDC_VID = 0x8f0a\nIDC_PID = 0x4702\nIDS_STRING_CAPTION = " + caption + "\n",
                                         false, false, "\n"));
    }

    ~CaptionFile()
    {
        if (oldBytes)
            file.replaceWithData (oldBytes->getData(), oldBytes->getSize());
        else
            file.deleteFile();
    }

    CaptionFile (const CaptionFile&) = delete;
    CaptionFile& operator= (const CaptionFile&) = delete;

private:
    juce::File file;
    std::optional<juce::MemoryBlock> oldBytes;
};
} // namespace

// Its embedded resources are all it needs: it exports the embedded manual
// into its data folder, as a build's editor does.
TEST (InstalledPrograms, TheEditorStartsFromBinWithItsDataFolder)
{
    const auto display = X11Windows::connect();
    ASSERT_NE (display, nullptr) << "no X display";
    XSetErrorHandler (X11Windows::ignoreErrors);

    ASSERT_EQ (execOf ("example.varnholt.qz61editor"), "qz61-editor %f");
    ScratchFolder scratch ("qz61-installed-editor");
    ChildProgram editor (writeLauncher (scratch, commandFor (execOf ("example.varnholt.qz61editor"))).getFullPathName().toStdString(),
                         scratch.file ("stderr.txt").getFullPathName().toStdString());
    ASSERT_TRUE (editor.started());

    int exitStatus = -1;
    const auto window = waitForWindow (display.get(), editor, { "Varnholt QZ61 Editor" }, exitStatus);
    ASSERT_NE (window, 0u) << "no editor window; exit status " << exitStatus << " (-1: still running); windows: " << viewableNames (display.get())
                           << "; standard error:\n" << scratch.file ("stderr.txt").loadFileAsString()
                           << "\nlauncher:\n" << scratch.file ("launch").loadFileAsString();

    const auto manual = scratch.file ("data/qz61/Varnholt_QZ61Editor_Owner's Manual.pdf");
    ASSERT_TRUE (pollUntil ([&] { return manual.getSize() > 0; }, std::chrono::seconds (30)));
    EXPECT_TRUE (manual.loadFileAsString().startsWith ("%PDF-"));
}

// Opened with a settings file, as a file manager opens one through the
// entry: the file is loaded at start, so the working copy holds its settings.
TEST (InstalledPrograms, TheEditorLoadsTheSettingsFileItsEntryIsOpenedWith)
{
    const auto display = X11Windows::connect();
    ASSERT_NE (display, nullptr) << "no X display";
    XSetErrorHandler (X11Windows::ignoreErrors);

    ScratchFolder scratch ("qz61-installed-editor-file");
    ASSERT_TRUE (scratch.file ("files").createDirectory());
    const auto settings = scratch.file ("files/My Settings.qz6");
    auto image = TestImages::builtInImage();
    TestImages::zoneOf (*image, 30, 2)[50] = 91;
    ASSERT_TRUE (saveSettingsFile (*image, settings.getFullPathName()));

    ChildProgram editor (writeLauncher (scratch, commandFor (execOf ("example.varnholt.qz61editor"), settings)).getFullPathName().toStdString(),
                         scratch.file ("stderr.txt").getFullPathName().toStdString());
    ASSERT_TRUE (editor.started());

    int exitStatus = -1;
    const auto window = waitForWindow (display.get(), editor, { "Varnholt QZ61 Editor" }, exitStatus);
    ASSERT_NE (window, 0u) << "no editor window; exit status " << exitStatus << "; standard error:\n"
                           << scratch.file ("stderr.txt").loadFileAsString();

    const auto workingCopy = scratch.file ("data/qz61/Temp_Config");
    const auto holdsTheFile = [&]
    {
        SettingsImage copy;
        return loadSettingsFile (copy, workingCopy.getFullPathName()) && TestImages::zoneOf (copy, 30, 2)[50] == 91;
    };
    EXPECT_TRUE (pollUntil (holdsTheFile, std::chrono::seconds (30)))
        << "the working copy does not hold the file's settings; standard error:\n" << scratch.file ("stderr.txt").loadFileAsString();
}

// Keyflash reads the first settings file it finds: the user's copy, else
// the installed default; a Config.ini in the folder it was started from is
// not beside the program and is never read.
TEST (InstalledPrograms, KeyflashStartsFromBinAndFindsItsSettingsFile)
{
    const auto display = X11Windows::connect();
    ASSERT_NE (display, nullptr) << "no X display";
    XSetErrorHandler (X11Windows::ignoreErrors);

    ASSERT_EQ (execOf ("example.varnholt.keyflash"), "keyflash");
    const auto installedConfig = installedData.getChildFile ("keyflash/Config.ini");
    ASSERT_TRUE (installedConfig.existsAsFile());

    const std::string installedCaption = "Keyflash installed settings";
    const std::string userCaption = "Keyflash user settings";
    const std::string startFolderCaption = "Keyflash settings of the start folder";

    struct Case { const char* what; bool userCopy; std::string caption; };
    const Case cases[] = {
        { "the installed default", false, installedCaption },
        { "the user's copy", true, userCaption },
    };

    for (const auto& c : cases)
    {
        ScratchFolder scratch ("qz61-installed-keyflash");
        const auto launcher = writeLauncher (scratch, commandFor (execOf ("example.varnholt.keyflash")));
        const CaptionFile installed (installedConfig, installedCaption);
        const CaptionFile startFolder (scratch.file ("cwd/Config.ini"), startFolderCaption);
        std::optional<CaptionFile> user;

        if (c.userCopy)
            user.emplace (scratch.file ("config/keyflash/Config.ini"), userCaption);

        ChildProgram keyflash (launcher.getFullPathName().toStdString());
        ASSERT_TRUE (keyflash.started()) << c.what;

        // Titled once it has read its settings, by the caption of the file it read.
        int exitStatus = -1;
        const auto window = waitForWindow (display.get(), keyflash, { installedCaption, userCaption, startFolderCaption }, exitStatus);
        ASSERT_NE (window, 0u) << c.what << ": no window titled by a settings file; exit status "
                               << exitStatus << " (-1: still running); windows: " << viewableNames (display.get());
        EXPECT_EQ (X11Windows::windowName (display.get(), window), c.caption) << c.what;
    }
}
