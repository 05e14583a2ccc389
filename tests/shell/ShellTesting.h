#pragma once

#include <gtest/gtest.h>

#include "ScriptedDialogs.h"
#include "SyntheticMouse.h"
#include "pages/EditComponent.h"
#include "pages/PlayComponent.h"
#include "shell/MainComponent.h"
#include "shell/connect/ConnectComponent.h"
#include "shell/overlay/MyAlertWindow.h"
#include "shell/overlay/MyWindow.h"
#include "shell/files/SettingsEdits.h"
#include "shell/overlay/ProcessComponent.h"
#include "store/DataFolder.h"
#include "store/SettingsFiles.h"
#include "support/ComponentSearch.h"
#include "support/MessageLoop.h"
#include "support/ScratchFolder.h"
#include "support/SettingsImages.h"
#include "support/device/FakeMidiPorts.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>

namespace ShellTesting
{
    using TestImages::builtInImage;
    using TestImages::sameImage;

    inline std::unique_ptr<SettingsImage> imageFromFile (const juce::File& file)
    {
        auto image = std::make_unique<SettingsImage>();
        return loadSettingsFile (*image, file.getFullPathName()) ? std::move (image) : nullptr;
    }

    // The parts of a whole editor, found as its window holds them.
    inline EditComponent& editPanelOf (const MainComponent& main)    { return childOfType<EditComponent> (main); }

    // The Play Mode panel is made once the first frame has been painted:
    // painted here when it is not there yet.
    inline PlayComponent& playPanelOf (MainComponent& main)
    {
        if (findChildOfType<PlayComponent> (main) == nullptr)
        {
            juce::Image frame (juce::Image::ARGB, main.getWidth(), main.getHeight(), true);
            juce::Graphics g (frame);
            main.paintEntireComponent (g, true);
            deliverPostedMessages();
        }

        return childOfType<PlayComponent> (main);
    }

    // The current image, which both panels show.
    inline SettingsImage& currentImageOf (const MainComponent& main)
    {
        auto* image = editPanelOf (main).getSettingsImage();

        if (image == nullptr)
            throw std::logic_error ("the panel shows no image");

        return *image;
    }

    // The overlay of the message, wait and progress boxes: the newest
    // full-window overlay on the editor that carries no connect dialog; nullptr
    // while none shows.
    inline MyWindow* boxOverlayOf (const MainComponent& main)
    {
        for (int i = main.getNumChildComponents(); --i >= 0;)
            if (auto* overlay = dynamic_cast<MyWindow*> (main.getChildComponent (i)))
                if (findChildOfType<ConnectComponent> (*overlay) == nullptr)
                    return overlay;

        return nullptr;
    }

    inline bool noBoxShown (const MainComponent& main)  { return boxOverlayOf (main) == nullptr; }

    // A transfer's progress box while its overlay shows; else nullptr.
    inline ProcessComponent* progressBoxOf (const MainComponent& main)
    {
        auto* overlay = boxOverlayOf (main);
        return overlay != nullptr ? findChildOfType<ProcessComponent> (*overlay) : nullptr;
    }

    // The connect dialog's overlay while it shows on the editor; else nullptr.
    inline MyWindow* connectOverlayOf (const MainComponent& main)
    {
        for (auto* child : main.getChildren())
            if (auto* overlay = dynamic_cast<MyWindow*> (child))
                if (findChildOfType<ConnectComponent> (*overlay) != nullptr)
                    return overlay;

        return nullptr;
    }

    // The connect dialog while it shows; else nullptr.
    inline ConnectComponent* connectDialogOf (const MainComponent& main)
    {
        auto* overlay = connectOverlayOf (main);
        return overlay != nullptr ? findChildOfType<ConnectComponent> (*overlay) : nullptr;
    }

    // A mode change's wait box while it shows; else nullptr.
    inline MyAlertWindow* waitBoxOf (const MainComponent& main)
    {
        auto* overlay = boxOverlayOf (main);
        return overlay != nullptr ? findChildOfType<MyAlertWindow> (*overlay) : nullptr;
    }

    // Play Mode as the window shows it: its panel visible, the Edit Mode panel hidden.
    inline bool playModeShown (MainComponent& main)
    {
        return playPanelOf (main).isVisible() && ! editPanelOf (main).isVisible();
    }

    // A panel's button pressed as the user presses it, and what that posts delivered.
    inline void pressAndDeliver (CustomImageButton& button)
    {
        button.mouseDown (SyntheticMouse::at (button, { 5.0f, 5.0f }));
        button.mouseUp (SyntheticMouse::at (button, { 5.0f, 5.0f }));
        ASSERT_TRUE (deliverPostedMessages());
        ASSERT_TRUE (deliverPostedMessages());
    }

    // Multi index chosen in a panel's selector, and what that posts delivered.
    inline void choose (ModePanel& panel, int multi)
    {
        panel.getMultiSelector().rowChosen (multi);
        ASSERT_TRUE (deliverPostedMessages());
        ASSERT_TRUE (deliverPostedMessages());
    }

    // Makes multi index (0 to 127) current, as a panel reports the user's choice.
    inline void makeMultiCurrent (MainComponent& main, int index)
    {
        editPanelOf (main).outlets.multiSelected (index);
    }

    // The editor's current multi, found from its name, as the panels ask for it.
    inline int currentMultiOf (MainComponent& main)
    {
        const auto* name = editPanelOf (main).outlets.getMultiName();
        const auto* first = multiBytes (&currentImageOf (main).bank.multis[0]) + MultiBlock::name;
        return static_cast<int> ((name - first) / static_cast<std::ptrdiff_t> (MultiBlock::size));
    }

    // Whether the settings were edited, for an editor started on an empty
    // data folder with nothing loaded or saved since: its clean copy is the
    // built-in image then.
    inline bool editedSinceAFreshStart (const MainComponent& main)
    {
        return settingsDiffer (currentImageOf (main), *builtInImage());
    }

    // An item of a title strip menu ("File", "Help"), as the user picks it:
    // the button pressed, the scripted choice taken.
    inline void chooseFromMenu (MainComponent& main, ScriptedDialogs& dialogs, const juce::String& menu, int item)
    {
        CustomImageButton* button = nullptr;

        for (auto* child : main.getChildren())
            if (auto* candidate = dynamic_cast<CustomImageButton*> (child); candidate != nullptr && candidate->getText() == menu)
                button = candidate;

        ASSERT_NE (button, nullptr) << menu;
        dialogs.choose (item);
        button->mouseDown (SyntheticMouse::at (*button, { 5.0f, 5.0f }));
        button->mouseUp (SyntheticMouse::at (*button, { 5.0f, 5.0f }));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return dialogs.exhausted(); }));
    }

    // The bytes a settings file holds, compared with fresh checksums on both sides.
    inline bool sameSettings (const SettingsImage& a, const SettingsImage& b)
    {
        auto x = std::make_unique<SettingsImage> (a);
        auto y = std::make_unique<SettingsImage> (b);
        markClean (*x);
        markClean (*y);
        return std::memcmp (x.get(), y.get(), SettingsFileLayout::settingsFileSize) == 0;
    }
}

// HOME set for the life of the object, then set back.
class HomeFolder
{
public:
    explicit HomeFolder (const juce::File& folder)
        : had (std::getenv ("HOME") != nullptr), saved (juce::SystemStats::getEnvironmentVariable ("HOME", {}))
    {
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~HomeFolder()
    {
        if (had)
            ::setenv ("HOME", saved.toRawUTF8(), 1);
        else
            ::unsetenv ("HOME");
    }

    HomeFolder (const HomeFolder&) = delete;
    HomeFolder& operator= (const HomeFolder&) = delete;

private:
    bool had;
    juce::String saved;
};

// A main component with scripted dialogs, a recording opener and fake MIDI
// ports (none listed unless a test adds them), in a data folder of its own.
class ShellFixture : public testing::Test
{
protected:
    ScratchFolder dataHome { "qz61-shell-data" };
    ScratchFolder files { "qz61-shell-files" };
    std::shared_ptr<FakeMidiPorts> ports = std::make_shared<FakeMidiPorts>();
    ScriptedDialogs* dialogs = nullptr;
    RecordingOpener* opener = nullptr;
    std::unique_ptr<MainComponent> main;
    std::vector<bool> closeAllowedCalls;
    int quitCalls = 0;

    void SetUp() override
    {
        ::setenv ("XDG_DATA_HOME", dataHome.path().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        main.reset();
    }

    ShellPlatform platform (bool developMode = false)
    {
        auto scripted = std::make_unique<ScriptedDialogs>();
        auto recording = std::make_unique<RecordingOpener>();
        dialogs = scripted.get();
        opener = recording.get();

        ShellPlatform p;
        p.dialogs = std::move (scripted);
        p.opener = std::move (recording);
        p.ports = ports;
        p.developMode = developMode;
        p.timings.menuOpenDelayMs = 1;
        p.timings.progressStallMs = 150;
        return p;
    }

    MainComponent& start (bool developMode = false, const std::function<void (ShellPlatform&)>& adjust = {})
    {
        auto p = platform (developMode);

        if (adjust != nullptr)
            adjust (p);

        main = std::make_unique<MainComponent> (std::move (p));
        main->setCloseAllowed = [this] (bool allowed) { closeAllowedCalls.push_back (allowed); };
        main->quitApplication = [this] { ++quitCalls; };
        return *main;
    }

    juce::File workingCopy() const { return DataFolder::workingCopy(); }

    // One byte of a user multi's zone settings, changed as a page would.
    void edit (int delta, int multi = 20, size_t byte = 40)
    {
        auto& b = ShellTesting::currentImageOf (*main).bank.multis[multi].zones[1].bytes[byte];
        b = static_cast<uint8_t> (b + delta);
    }
};
