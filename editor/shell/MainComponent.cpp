#include "shell/MainComponent.h"

#include "resources/EmbeddedResources.h"

namespace
{
    // Runs work with the main component on the message thread, unless it has
    // gone by then. Any thread: the safe pointer is made on the message thread.
    template <typename Work>
    void postWhileShown (const juce::Component::SafePointer<MainComponent>& main, Work work)
    {
        juce::MessageManager::callAsync ([main, work = std::move (work)]
        {
            if (auto* still = main.getComponent())
                work (*still);
        });
    }
}

bool isWindows8()
{
    const auto name = juce::SystemStats::getOperatingSystemName();
    return name.contains ("Windows") && name.contains ("8");
}

MainComponent::MainComponent()
    : MainComponent (ShellPlatform::forProgram())
{
}

MainComponent::MainComponent (ShellPlatform shellPlatform)
    : cleanImage (makeHeldSettingsImage()),
      currentImage (makeHeldSettingsImage()),
      platform (std::move (shellPlatform)),
      // The link's own warnings appear in the editor's message box; the
      // notifier calls this on the message thread.
      linkNotifier (std::make_unique<AlertLinkNotifier> ([self = juce::Component::SafePointer<MainComponent> (this)]
                                                         (const juce::String& title, const juce::String& message)
      {
          if (auto* main = self.getComponent())
              main->showMessageWindow (title, message);
      })),
      device (std::make_unique<QZ61ADevice> (*platform.ports, *linkNotifier, platform.linkTimings))
{
    jassert (platform.dialogs != nullptr && platform.opener != nullptr && platform.ports != nullptr);

    connectParts();

    if (! isWindows8())
        getLookAndFeel().setDefaultSansSerifTypefaceName (EmbeddedResources::typefaceName);

    setSize (width, height);
    setOpaque (true);   // the background covers it: the window need not paint below
    files.startUp();
    // The image as it starts is nobody's edit.
    edits.clear();

    panels.addTo (*this);

    // The title strip over the panels' top, the surface below them.
    titleStrip.addTo (*this);
    addAndMakeVisible (surface);
    surface.setBounds (PlayModeSurface::areaInWindow());

    panels.showFirstMulti();
    panels.refreshShown();
    reloadPlayTable (0);
    imagePreload.finish();

    // Kept, so that it is decoded once and not again after the cache lets it go.
    background = juce::ImageCache::getFromMemory (BinaryData::BG_png, BinaryData::BG_pngSize);

    // Once the window shows.
    postWhileShown (asyncSelf, [] (MainComponent& main) { main.files.recovery.tellStartupProblems(); });
}

MainComponent::~MainComponent()
{
    // No incoming message is handled from here on.
    incoming.end();
    surface.closeIncoming();

    device->getPorts().stopInput();

    // A running transfer is cancelled and its job ends before the link and the images go.
    transfers.stop();

    modes.stop();
    surface.stopSender();

    if (mainWindow != nullptr)
        mainWindow->setVisible (false);

    // Waits for a connect still under way.
    connection.stop();
}

void MainComponent::connectParts()
{
    edits.placeNow = [this] { return panels.placeShown(); };
    overlays.closeGuard.report = [this] (bool allowed) { setCloseAllowed (allowed); };
    editCommands.outlets.canEdit = [this] { return canEdit(); };
    editCommands.outlets.showPlace = [this] (const EditPlace& place) { showEditPlace (place); };
    shortcutKeys.outlets.canRun = [this] { return titleStrip.menusReachable(); };
    shortcutKeys.outlets.run = [this] (Shortcuts::Command command) { runShortcut (command); };

    connectFiles();
    connectTransfers();
    connectTitleStrip();
    connectPanelsAndSurface();
    connectModes();
    connectLink();
}

void MainComponent::connectFiles()
{
    files.messages.outlets.showMessage = [this] (const juce::String& title, const juce::String& message) { showMessageWindow (title, message); };
    files.messages.outlets.showMessageThen = [this] (const juce::String& title, const juce::String& message, std::function<void()> afterwards)
    {
        overlays.showMessage (title, message, std::move (afterwards));
    };
    files.messages.outlets.nothingShown = [this] { return overlays.isClosed(); };
    files.commands.outlets.showLoadedSettings = [this] { showLoadedSettings(); };
    files.commands.outlets.exit = [this] { exitAfterPrompt(); };
    files.recovery.outlets.showLoadedSettings = [this] { showLoadedSettings(); };
    files.help.outlets.showAbout = [this] { showAbout(); };
}

void MainComponent::connectTransfers()
{
    auto& out = transfers.outlets;
    out.currentMulti = [this] { return panels.multiOfShownPanel(); };
    out.isPlayMode = [this] { return playMode.load(); };
    out.saveWorkingCopy = [this] { files.keeping.saveTempConfig(); };
    out.showConnectDialog = [this] { showDeviceChoiceWindow(); };
    // What the keyboard sent is not the user's edit: a new history starts.
    out.imageReceived = [this] { edits.clear(); };
    out.settingsArrived = [this] (bool multis) { settingsArrived (multis); };
}

void MainComponent::connectTitleStrip()
{
    auto& out = titleStrip.outlets;
    out.moveWindow = [this] (int x, int y) { moveWindow (x, y); };
    out.openMenu = [this] (TitleStrip::Menu menu, juce::Component& button) { openMenu (menu, button); };
    out.playModePressed = [this] { modeButtonPressed (true); };
    out.editModePressed = [this] { modeButtonPressed (false); };
    out.closePressed = [this] { exitAfterPrompt(); };
    out.minimisePressed = [this] { minimiseWindow(); };
}

void MainComponent::connectPanelsAndSurface()
{
    panels.outlets.multiSelected = [this] (int index) { multiSelected (index); };
    panels.outlets.zoneSelected = [this] (int zone) { surface.selectZone (zone); };
    surface.outlets.showControl = [this] (int controlId, int entry) { panels.edit().showControl (controlId, entry); };
    surface.outlets.keyboardChangedMulti = [this] (int multi) { keyboardChangedMulti (multi); };
}

void MainComponent::connectModes()
{
    auto& out = modes.outlets;
    out.isPlayMode = [this] { return playMode.load(); };
    out.setPlayMode = [this] (bool play) { setPlayMode (play); };
    out.loadPlayTable = [this] { reloadPlayTable (-1); };
    out.clearSelection = [this] { surface.setSelectedControl (-1); };
    out.adoptMulti = [this] (int multi) { panels.adoptMulti (multi); };
    out.showMode = [this] (bool resetSurface) { showMode (resetSurface); };
    out.setSurfaceInteractive = [this] (bool interactive) { surface.setInteractive (interactive); };
}

void MainComponent::connectLink()
{
    connection.outlets.connectDevice = [this] (int outputIndex) { return connectDevice (outputIndex); };
    connection.outlets.showMessageWindow = [this] (const juce::String& title, const juce::String& message) { showMessageWindow (title, message); };

    incoming = device->getMessagePump().subscribe ([this] (const MessageRecord& record) { messageArrived (record); });
}

// On the MIDI input thread: in Play Mode the surface follows the keyboard.
void MainComponent::messageArrived (const MessageRecord& record)
{
    if (playMode)
        surface.handleIncoming (record.bytes);
}

void MainComponent::setUiTypeface (juce::Typeface::Ptr typeface)
{
    uiTypeface = typeface;

    if (uiTypeface != nullptr && ! isWindows8())
        getLookAndFeel().setDefaultSansSerifTypeface (uiTypeface);
}

//==============================================================================
// The glue: the multi, the mode, the window, the menus and the connection.

void MainComponent::minimiseWindow()
{
    if (mainWindow != nullptr)
        mainWindow->minimiseButtonPressed();
}

void MainComponent::multiSelected (int index)
{
    if (index < 0 || index >= MultiBank::capacity)
        return;

    if (playMode)
        device->getPlayEvents().sendPlayEvent (2, index, 0);

    surface.setSelectedControl (-1);
    panels.showMulti (index);
    reloadPlayTable (playMode ? -1 : 0);
    panels.refreshShown();
}

// The keyboard's multi becomes the editor's here, on the message thread.
void MainComponent::keyboardChangedMulti (int multi)
{
    panels.followKeyboardMulti (multi);

    if (playMode)
        reloadPlayTable (-1);
}

void MainComponent::settingsArrived (bool multis)
{
    if (multis)
        panels.rebindEditPanel();

    panels.refreshShown();

    if (multis)
        reloadPlayTable (0);
}

void MainComponent::showEditPlace (const EditPlace& place)
{
    panels.showView (place);

    if (! place.global && ! place.buttons)
        surface.selectZone (place.zone);

    // Binds both panels to the multi, its name in the selector and the field
    // included, and refreshes the page shown.
    multiSelected (place.multi);
}

void MainComponent::showLoadedSettings()
{
    // A load is not the user's edit: a new history starts.
    edits.clear();
    panels.edit().clearClipboard();
    multiSelected (panels.currentMulti());

    // The keyboard is brought back into Edit Mode with the window.
    if (playMode && device->getPorts().isConnected())
        ModeChange (false);
}

// Each mode's button acts only while the other mode shows.
void MainComponent::modeButtonPressed (bool toPlay)
{
    if (playMode != toPlay && ! modes.isRunning())
        ModeChange (toPlay);
}

void MainComponent::setPlayMode (bool play)
{
    playMode = play;

    if (play)
        surface.wakeSender();
}

void MainComponent::showMode (bool resetSurface)
{
    panels.showMode();
    surface.clearKeyHighlights();

    if (! playMode && resetSurface)
        reloadPlayTable (0);

    titleStrip.showMode (playMode);
}

void MainComponent::reloadPlayTable (int fill)
{
    surface.reloadPlayTable (fill, *multiAt (currentImage->bank, panels.currentMulti()));
}

bool MainComponent::canEdit() const noexcept
{
    return ! playMode && ! exitRefused();
}

void MainComponent::openMenu (TitleStrip::Menu menu, juce::Component& button)
{
    switch (menu)
    {
        case TitleStrip::Menu::file:    files.commands.openFileMenu (button); break;
        case TitleStrip::Menu::edit:    editCommands.openMenu (button); break;
        case TitleStrip::Menu::device:  transfers.openDeviceMenu (button); break;
        case TitleStrip::Menu::help:    files.help.openHelpMenu (button); break;
    }
}

// What the menus' items do, from their keys.
void MainComponent::runShortcut (Shortcuts::Command command)
{
    using Shortcuts::Command;

    switch (command)
    {
        case Command::load:     files.commands.loadFile(); break;
        case Command::save:     files.saving.saveFile(); break;
        case Command::saveAs:   files.saving.saveFileAs(); break;
        case Command::undo:     editCommands.undo(); break;
        case Command::redo:     editCommands.redo(); break;
        case Command::exit:     exitAfterPrompt(); break;
        case Command::help:     files.help.viewHelp(); break;
    }
}

bool MainComponent::exitRefused() const noexcept
{
    return transfers.isRunning() || modes.isRunning();
}

void MainComponent::exitAfterPrompt()
{
    // Not while a transfer or a mode change is under way.
    if (exitRefused())
        return;

    files.keeping.confirmExit ([self = asyncSelf]
    {
        if (auto* main = self.getComponent())
            main->quitApplication();
    });
}

void MainComponent::showDeviceChoiceWindow()
{
    connection.showDialog (*this);
}

bool MainComponent::connectDevice (int outputIndex)
{
    device->connectOutput (outputIndex);

    const bool connected = device->getPorts().isConnected();

    if (connected)
        deviceConnected();

    return connected;
}

void MainComponent::deviceConnected()
{
    // The keyboard and the window come into Edit Mode, and the surface's
    // sender runs while the link stays up.
    postWhileShown (asyncSelf, [] (MainComponent& main)
    {
        main.surface.startSender();
        main.ModeChange (false);
    });
}

void MainComponent::showMessageWindow (const juce::String& title, const juce::String& message)
{
    overlays.showMessage (title, message);
}

void MainComponent::paint (juce::Graphics& g)
{
    g.drawImage (background, getLocalBounds().toFloat());
    panels.firstFramePainted();
}
