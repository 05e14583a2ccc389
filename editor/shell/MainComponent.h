#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/ItemListHost.h"
#include "device/AlertLinkNotifier.h"
#include "device/QZ61ADevice.h"
#include "resources/EmbeddedImagePreload.h"
#include "shell/connect/ConnectionControl.h"
#include "shell/edit/EditCommands.h"
#include "shell/files/FileParts.h"
#include "shell/keys/ShortcutKeys.h"
#include "shell/mode/ModeSwitch.h"
#include "shell/overlay/OverlayHost.h"
#include "shell/panels/PanelPair.h"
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

// True on Windows 8, where the embedded typeface is not installed.
bool isWindows8();

// The content of the main window and the owner of everything the editor shows
// and holds: the two settings images, the device link and the mode, and one
// part per concern (the panels, the overlays, the title strip, the Play Mode
// surface, the transfers, the mode switch, the file and edit commands, the
// connection and the shortcut keys), each of which reports through outlets
// that the main component connects to its own glue. Its size is fixed: every
// child gets its bounds once. Message thread, but for the incoming messages
// it hands to the surface (the MIDI input thread) and the connect dialog's worker.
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
    void undoEdit()                                 { editCommands.undo(); }
    void redoEdit()                                 { editCommands.redo(); }

    // The desktop's close of the window: as the title strip's close button,
    // through the exit prompt when something was edited.
    void closeFromDesktop()                         { exitAfterPrompt(); }

    // An end that asks nothing (a signal, the display's end): the edits, if
    // any, go to the working copy now.
    EditKeeping::KeptEdits keepEditsForNextStart()  { return files.keeping.keepEditsForNextStart(); }

    // Hooks the main window installs; until then they do nothing.
    std::function<void (int x, int y)> moveWindow = [] (int, int) {};
    std::function<void (bool allowed)> setCloseAllowed = [] (bool) {};
    std::function<void()> showAbout = [] {};
    // Ends the application after the exit prompt.
    std::function<void()> quitApplication = [] {};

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
    EditCommands editCommands { edits, *platform.dialogs };

    std::unique_ptr<AlertLinkNotifier> linkNotifier;
    std::unique_ptr<QZ61ADevice> device;

    juce::Typeface::Ptr uiTypeface;
    FileParts files { *currentImage, *cleanImage, *platform.dialogs, *platform.opener, platform.developMode,
                      platform.timings.workingCopyCheckMs };

    // Written on the message thread only; the mode thread and the surface's
    // threads read the mode.
    std::atomic<bool> playMode { false };      // the window is in Play Mode: no transfers from the menu

    // The upper half of the window: one panel per mode, both on the current multi.
    PanelPair panels { *currentImage, edits, playMode, platform.developMode };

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

    // Each part's outlets, to the owner's glue below.
    void connectParts();
    void connectFiles();
    void connectTransfers();
    void connectTitleStrip();
    void connectPanelsAndSurface();
    void connectModes();
    void connectLink();

    void openMenu (TitleStrip::Menu menu, juce::Component& button);
    void runShortcut (Shortcuts::Command command);
    void modeButtonPressed (bool toPlay);
    void minimiseWindow();

    // Runs on the connect worker after a successful connection.
    void deviceConnected();
    // Each message the keyboard sends, on the MIDI input thread.
    void messageArrived (const MessageRecord& record);

    // The panels, buttons and keyboard of the mode now set; resetSurface puts
    // the surface back to 0 in Edit Mode.
    void showMode (bool resetSurface);
    void setPlayMode (bool play);
    // The play table from the current multi's zones (a fill below 0), else
    // every entry the fill; the surface shows the current zone's row.
    void reloadPlayTable (int fill);
    bool exitRefused() const noexcept;
    // Undo and redo only in Edit Mode, and not while a transfer or a mode change runs.
    bool canEdit() const noexcept;
    void exitAfterPrompt();

    // Multi index becomes current: both panels, the surface and, in Play
    // Mode, the keyboard. On the message thread, as the panels report it.
    void multiSelected (int index);
    void keyboardChangedMulti (int multi);
    void settingsArrived (bool multis);
    // Shows where a step was made: its multi, as the selector would, and its
    // tab, zone and page on both panels; then the page reads the bytes again.
    void showEditPlace (const EditPlace& place);
    // Both panels show the image's contents again after a load.
    void showLoadedSettings();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
