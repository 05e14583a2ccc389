#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/ItemListHost.h"
#include "device/AlertLinkNotifier.h"
#include "device/QZ61ADevice.h"
#include "pages/EditComponent.h"
#include "pages/PlayComponent.h"
#include "resources/EmbeddedImagePreload.h"
#include "shell/connect/ConnectionControl.h"
#include "shell/files/FileParts.h"
#include "shell/keys/ShortcutKeys.h"
#include "shell/mode/ModeSwitch.h"
#include "shell/overlay/OverlayHost.h"
#include "shell/platform/ShellPlatform.h"
#include "shell/platform/XEventQueueWatch.h"
#include "shell/surface/PlayModeSurface.h"
#include "shell/transfer/TransferControl.h"
#include "shell/window/TitleStrip.h"
#include "store/EditHistory.h"
#include "store/ImageMemory.h"
#include "store/SettingsImage.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// True on Windows 8, where the embedded typeface is not installed.
bool isWindows8();

// The content of the main window and the owner of everything the editor shows
// and holds: the two settings images, the device link, the mode and the
// current multi, the two panels, and one part per concern (the overlays, the
// title strip, the Play Mode surface, the transfers, the mode switch, the
// file commands, the connection and the shortcut keys), each of which reports through outlets
// that the main component connects to its own glue; the panels and the
// connect dialog report the same way. Its size is fixed: every child gets
// its bounds once. Message thread, but for the incoming messages it hands
// to the surface (the MIDI input thread) and the connect dialog's worker.
class MainComponent : public juce::Component,
                      public ItemListHost
{
public:
    using MyAlertWindow = ::MyAlertWindow;

    // The window's fixed size, in its points.
    static constexpr int width = 1280;
    static constexpr int height = 680;

    // The program's dialogs, opener and MIDI ports.
    MainComponent();
    explicit MainComponent (ShellPlatform platform);

    // Cancels a running transfer and ends the mode change's and the sender's
    // threads before the link and the images go.
    ~MainComponent() override;

    void paint (juce::Graphics& g) override;

    // Keeps the typeface made from the embedded font and makes it the default
    // sans-serif typeface.
    void setUiTypeface (juce::Typeface::Ptr typeface);

    // Loads the settings file once the start's problems are told, as File >
    // Load does: the file named on the command line.
    void loadWhenStarted (const juce::File& file)    { files.recovery.loadAtStart (file); }

    // The message box: it replaces the overlay shown before. Message thread only.
    void showMessageWindow (const juce::String& title, const juce::String& message);

    //==============================================================================
    // The connect dialog, in an overlay of its own.
    void showDeviceChoiceWindow();
    // Connects to that output port; on the connect dialog's worker thread.
    // True when the link is up afterwards.
    bool connectDevice (int outputIndex);

    //==============================================================================
    // Edit Mode and Play Mode. Play Mode needs the keyboard; it first offers to
    // send the settings. A change asked for while one runs follows it.
    void ModeChange (bool toPlay)                   { modes.change (toPlay); }

    // Takes back the last edit, or makes again the last one taken back, and
    // shows the multi and page where it was made. Only in Edit Mode, and not
    // while a transfer or a mode change runs.
    void undoEdit();
    void redoEdit();

    // The desktop's close of the window: as the title strip's close button,
    // through the exit prompt when something was edited.
    void closeFromDesktop()                         { exitAfterPrompt(); }

    // An end that asks nothing (a signal, the display's end): the edits, if
    // any, go to the working copy now.
    EditKeeping::KeptEdits keepEditsForNextStart()  { return files.keeping.keepEditsForNextStart(); }

    // Hooks the main window installs.
    std::function<void (int x, int y)> moveWindow;
    std::function<void (bool allowed)> setCloseAllowed;
    std::function<void()> showAbout;
    // Ends the application after the exit prompt.
    std::function<void()> quitApplication;

    // The main window, not owned.
    juce::DocumentWindow* mainWindow = nullptr;

private:
    // Members are destroyed in the reverse order of their declaration, so the
    // data comes first: the settings images (every bound control keeps raw
    // pointers into the current one) and, after them, the device link. The
    // parts that use them are declared later and are gone before they are
    // freed; the transfers end their job when they go.
    //
    // The embedded images are decoded beside the building of the window
    // from its very start until the end of the constructor.
    EmbeddedImagePreload imagePreload;

    HeldSettingsImage cleanImage;
    HeldSettingsImage currentImage;
    // The user's edits of the current image, which the pages' controls write through.
    EditHistory edits { *currentImage };

    ShellPlatform platform;

    std::unique_ptr<AlertLinkNotifier> linkNotifier;
    std::unique_ptr<QZ61ADevice> device;

    juce::Typeface::Ptr uiTypeface;
    FileParts files { *currentImage, *cleanImage, *platform.dialogs, *platform.opener, platform.developMode,
                      platform.timings.workingCopyCheckMs };

    // Written on the message thread only; the mode thread and the surface's
    // threads read the mode.
    std::atomic<int> currentMulti { 0 };
    std::atomic<bool> playMode { false };      // the window is in Play Mode: no transfers from the menu

    // The upper half of the window: one panel per mode, both bound to the current image.
    std::unique_ptr<EditComponent> editPanel;
    std::unique_ptr<PlayComponent> playPanel;
    bool playPanelPosted = false;

    TitleStrip titleStrip { platform.timings.menuOpenDelayMs };
    // Sends through the link, from the message thread and its sender's thread.
    PlayModeSurface surface { device->getPlayEvents(), playMode };
    juce::Image background;

    OverlayHost overlays { *this, platform.timings.progressStallMs };
    TransferControl transfers { { device->getTransfers(), device->getModeCommand(), device->getPorts(), device->getClaim(),
                                  device->getOutbox() },
                                *currentImage, overlays, *platform.dialogs, platform.developMode };
    ModeSwitch modes { device->getModeCommand(), device->getPorts(), device->getClaim(), *platform.dialogs, overlays, transfers,
                       platform.timings.modeChangeJobWaitMs };

    // Follows the link's port lists.
    ConnectionControl connection { device->getPorts(), *platform.dialogs, platform.sequencerDevice };

    // Incoming messages reach the surface in Play Mode; ended before the surface goes.
    MessagePump::Subscription incoming;

    // X events that the framework's loop has not seen.
    XEventQueueWatch xEvents { *this };

    // The keys of the menus' commands, wherever in the window they are pressed.
    ShortcutKeys shortcutKeys { *this };

    // Copied into work posted from other threads; made on the message thread.
    const juce::Component::SafePointer<MainComponent> asyncSelf { this };

    // The parts' outlets, to the owner's glue.
    void connectParts();
    void openMenu (TitleStrip::Menu menu, juce::Component& button);
    void openEditMenu (juce::Component& button);
    void runShortcut (Shortcuts::Command command);

    // Runs on the connect worker after a successful connection.
    void deviceConnected();

    // The panels, buttons and keyboard of the mode now set; resetSurface puts
    // the surface back to 0 in Edit Mode.
    void showMode (bool resetSurface);
    // The play table from the current multi's zones (a fill below 0), else
    // every entry the fill; the surface shows the current zone's row.
    void reloadPlayTable (int fill);
    bool exitRefused() const noexcept;
    void exitAfterPrompt();

    void addPanels();
    PlayComponent& playPanelNow();
    // A panel's outlets, to the glue below.
    void connectPanel (ModePanel& panel);

    // The panels' reports, on the message thread.
    void multiSelected (int index);
    void setMultiName (juce::String name);
    uint8_t* getMultiName();
    void viewChanged (bool global, bool buttons, int zone, int page);
    void zoneSelected (int zone);

    ModePanel& visiblePanel();
    ModePanel& hiddenPanel();
    int currentMultiOfVisiblePanel();
    // The page shown reads the image again, after loads and transfers.
    void refreshVisiblePage();
    // Undo and redo only in Edit Mode, and not while a transfer or a mode change runs.
    bool canEdit() const noexcept;
    // Where the user edits now: the current multi and the view of the panel shown.
    EditPlace placeShown();
    // Shows where a step was made: its multi, as the selector would, and its
    // tab, zone and page on both panels; then the page reads the bytes again.
    void showEditPlace (const EditPlace& place);
    // Both panels show the image's contents again after a load.
    void showLoadedSettings();

    // Runs work on the message thread unless this component has gone by then. Any thread.
    template <typename Work>
    void post (Work work)
    {
        juce::MessageManager::callAsync ([self = asyncSelf, work = std::move (work)]
        {
            if (auto* main = self.getComponent())
                work (*main);
        });
    }

    // The continuation of a dialog: runs work with this component and the
    // answer, unless the component has gone by the time the answer comes.
    template <typename Work>
    auto whileAlive (Work work) const
    {
        return [self = asyncSelf, work = std::move (work)] (auto&&... answer)
        {
            if (auto* main = self.getComponent())
                work (*main, std::forward<decltype (answer)> (answer)...);
        };
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
