#pragma once

#include "ShellTesting.h"

#include "shell/files/FileParts.h"
#include "shell/overlay/MyWindow.h"
#include "shell/overlay/OverlayHost.h"

#include <memory>

// The file parts on their own, as the main component holds them: its two
// images, scripted dialogs and a recording opener, in a data folder of their
// own; their messages in the overlays of a plain window of the editor's size.
// Each start is a fresh start of the editor on the same data folder.
class FilePartsFixture : public testing::Test
{
private:
    // What the file parts use outlive them.
    juce::Component window;
    std::unique_ptr<ScriptedDialogs> ownDialogs;
    std::unique_ptr<RecordingOpener> ownOpener;
    std::unique_ptr<SettingsImage> currentImage;
    std::unique_ptr<SettingsImage> cleanImage;

protected:
    ScratchFolder dataHome { "qz61-shell-data" };
    ScratchFolder files { "qz61-shell-files" };
    ScriptedDialogs* dialogs = nullptr;
    RecordingOpener* opener = nullptr;
    std::unique_ptr<FileParts> parts;
    std::unique_ptr<OverlayHost> overlays;
    int quitCalls = 0;
    int loadedShown = 0;

    void SetUp() override
    {
        ::setenv ("XDG_DATA_HOME", dataHome.path().toRawUTF8(), 1);
        window.setSize (1280, 680);
    }

    void TearDown() override
    {
        stop();
    }

    FileParts& start (bool developMode = false)
    {
        stop();

        ownDialogs = std::make_unique<ScriptedDialogs>();
        ownOpener = std::make_unique<RecordingOpener>();
        dialogs = ownDialogs.get();
        opener = ownOpener.get();
        currentImage = std::make_unique<SettingsImage>();
        cleanImage = std::make_unique<SettingsImage>();
        overlays = std::make_unique<OverlayHost> (window, 150);
        parts = std::make_unique<FileParts> (*currentImage, *cleanImage, *dialogs, *opener, developMode);

        auto& messages = parts->messages.outlets;
        messages.showMessage = [this] (const juce::String& title, const juce::String& message)
        {
            overlays->showMessage (title, message);
        };
        messages.showMessageThen = [this] (const juce::String& title, const juce::String& message,
                                           std::function<void()> afterwards)
        {
            overlays->showMessage (title, message, std::move (afterwards));
        };
        messages.nothingShown = [this] { return overlays->isClosed(); };
        parts->commands.outlets.showLoadedSettings = [this] { ++loadedShown; };
        parts->recovery.outlets.showLoadedSettings = [this] { ++loadedShown; };
        parts->commands.outlets.exit = [this] { parts->keeping.confirmExit ([this] { ++quitCalls; }); };

        parts->startUp();
        return *parts;
    }

    // The editor gone: the file parts, their overlays and dialogs.
    void stop()
    {
        parts.reset();
        overlays.reset();
        dialogs = nullptr;
        opener = nullptr;
        ownDialogs.reset();
        ownOpener.reset();
    }

    SettingsImage& current()                { return *currentImage; }
    const SettingsImage& clean() const      { return *cleanImage; }

    // An end that asks nothing, as on a signal: the edits kept as far as
    // they can be, then the application ends.
    EditKeeping::KeptEdits quitWithoutPrompt()
    {
        const auto kept = parts->keeping.keepEditsForNextStart();
        ++quitCalls;
        return kept;
    }

    juce::File workingCopy() const          { return DataFolder::workingCopy(); }

    // "title / message" of the box shown, or "" when none is.
    juce::String shownMessage() const
    {
        auto* overlay = overlays != nullptr ? overlays->current() : nullptr;

        if (overlay == nullptr || overlay->getContent() == nullptr)
            return {};

        return overlay->getContent()->getTitle() + " / " + overlay->getContent()->getMessage();
    }

    // A settings file whose marker byte holds markerValue.
    juce::File settingsFile (const juce::String& name, int markerValue)
    {
        auto image = ShellTesting::builtInImage();
        image->bank.multis[30].zones[2].bytes[50] = static_cast<uint8_t> (markerValue);
        const auto file = files.file (name);
        EXPECT_TRUE (saveSettingsFile (*image, file.getFullPathName()));
        return file;
    }

    static int marker (const SettingsImage& image)   { return image.bank.multis[30].zones[2].bytes[50]; }

    // One byte of a user multi's zone settings, changed as a page would.
    void edit (int delta, int multi = 20, size_t byte = 40)
    {
        auto& b = current().bank.multis[multi].zones[1].bytes[byte];
        b = static_cast<uint8_t> (b + delta);
    }

};
