#pragma once

#include "ShellTesting.h"

#include "shell/files/FileControl.h"
#include "shell/overlay/MyWindow.h"
#include "shell/overlay/OverlayHost.h"

#include <memory>

// The file commands on their own, as the main component holds them: its two
// images, scripted dialogs and a recording opener, in a data folder of their
// own; their messages in the overlays of a plain window of the editor's size.
// Each start is a fresh start of the editor on the same data folder.
class FileControlFixture : public testing::Test
{
private:
    // What the file commands use outlives them.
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
    std::unique_ptr<FileControl> control;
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

    FileControl& start (bool developMode = false)
    {
        stop();

        ownDialogs = std::make_unique<ScriptedDialogs>();
        ownOpener = std::make_unique<RecordingOpener>();
        dialogs = ownDialogs.get();
        opener = ownOpener.get();
        currentImage = std::make_unique<SettingsImage>();
        cleanImage = std::make_unique<SettingsImage>();
        overlays = std::make_unique<OverlayHost> (window, 150);
        control = std::make_unique<FileControl> (*currentImage, *cleanImage, *dialogs, *opener, developMode);

        control->outlets.showMessage = [this] (const juce::String& title, const juce::String& message)
        {
            overlays->showMessage (title, message);
        };
        control->outlets.showMessageThen = [this] (const juce::String& title, const juce::String& message,
                                                   std::function<void()> afterwards)
        {
            overlays->showMessage (title, message, std::move (afterwards));
        };
        control->outlets.nothingShown = [this] { return overlays->isClosed(); };
        control->outlets.showLoadedSettings = [this] { ++loadedShown; };
        control->outlets.exit = [this] { control->confirmExit ([this] { ++quitCalls; }); };

        control->startUp();
        return *control;
    }

    // The editor gone: the file commands, their overlays and dialogs.
    void stop()
    {
        control.reset();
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
    FileControl::KeptEdits quitWithoutPrompt()
    {
        const auto kept = control->keepEditsForNextStart();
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

    // One byte of a user multi's zone settings, changed as a page would.
    void edit (int delta, int multi = 20, size_t byte = 40)
    {
        auto& b = current().bank.multis[multi].zones[1].bytes[byte];
        b = static_cast<uint8_t> (b + delta);
    }

};
