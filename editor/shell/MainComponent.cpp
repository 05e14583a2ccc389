#include "shell/MainComponent.h"

#include "resources/EmbeddedResources.h"
#include "shell/edit/EditMenu.h"
#include "shell/files/StartupImages.h"
#include "store/DataFolder.h"
#include "store/MultiName.h"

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

    addPanels();

    // The title strip over the panels' top, the surface below them.
    titleStrip.addTo (*this);
    addAndMakeVisible (surface);
    surface.setBounds (PlayModeSurface::areaInWindow());

    editPanel->setData (currentImage.get(), 0);
    connectPanel (*editPanel);

    refreshVisiblePage();
    reloadPlayTable (0);
    imagePreload.finish();

    // Kept, so that it is decoded once and not again after the cache lets it go.
    background = juce::ImageCache::getFromMemory (BinaryData::BG_png, BinaryData::BG_pngSize);

    // Once the window shows.
    juce::MessageManager::callAsync ([self = asyncSelf]
    {
        if (auto* main = self.getComponent())
            main->files.recovery.tellStartupProblems();
    });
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
    edits.placeNow = [this] { return placeShown(); };

    overlays.closeGuard.report = [this] (bool allowed)
    {
        if (setCloseAllowed != nullptr)
            setCloseAllowed (allowed);
    };

    files.messages.outlets.showMessage = [this] (const juce::String& title, const juce::String& message)
    {
        showMessageWindow (title, message);
    };
    files.messages.outlets.showMessageThen = [this] (const juce::String& title, const juce::String& message,
                                                     std::function<void()> afterwards)
    {
        overlays.showMessage (title, message, std::move (afterwards));
    };
    files.messages.outlets.nothingShown = [this] { return overlays.isClosed(); };
    files.commands.outlets.showLoadedSettings = [this] { showLoadedSettings(); };
    files.commands.outlets.exit = [this] { exitAfterPrompt(); };
    files.recovery.outlets.showLoadedSettings = [this] { showLoadedSettings(); };
    files.help.outlets.showAbout = [this]
    {
        if (showAbout != nullptr)
            showAbout();
    };

    connection.outlets.connectDevice = [this] (int outputIndex) { return connectDevice (outputIndex); };
    connection.outlets.showMessageWindow = [this] (const juce::String& title, const juce::String& message)
    {
        showMessageWindow (title, message);
    };

    transfers.outlets.currentMulti = [this] { return currentMultiOfVisiblePanel(); };
    transfers.outlets.isPlayMode = [this] { return playMode.load(); };
    transfers.outlets.saveWorkingCopy = [this] { files.keeping.saveTempConfig(); };
    transfers.outlets.showConnectDialog = [this] { showDeviceChoiceWindow(); };
    // What the keyboard sent is not the user's edit: a new history starts.
    transfers.outlets.imageReceived = [this] { edits.clear(); };
    transfers.outlets.settingsArrived = [this] (bool multis)
    {
        if (multis)
            editPanel->setData (currentImage.get(), currentMulti);

        refreshVisiblePage();

        if (multis)
            reloadPlayTable (0);
    };

    titleStrip.outlets.moveWindow = [this] (int x, int y)
    {
        if (moveWindow != nullptr)
            moveWindow (x, y);
    };

    titleStrip.outlets.openMenu = [this] (TitleStrip::Menu menu, juce::Component& button) { openMenu (menu, button); };

    shortcutKeys.outlets.canRun = [this] { return titleStrip.menusReachable(); };
    shortcutKeys.outlets.run = [this] (Shortcuts::Command command) { runShortcut (command); };

    // Each acts only while the other mode shows.
    titleStrip.outlets.playModePressed = [this]
    {
        if (! playMode && ! modes.isRunning())
            ModeChange (true);
    };

    titleStrip.outlets.editModePressed = [this]
    {
        if (playMode && ! modes.isRunning())
            ModeChange (false);
    };

    titleStrip.outlets.closePressed = [this] { exitAfterPrompt(); };
    titleStrip.outlets.minimisePressed = [this]
    {
        if (mainWindow != nullptr)
            mainWindow->minimiseButtonPressed();
    };

    surface.outlets.showControl = [this] (int controlId, int entry) { editPanel->showControl (controlId, entry); };

    // The keyboard's multi becomes the editor's here, on the message thread.
    surface.outlets.keyboardChangedMulti = [this] (int multi)
    {
        currentMulti = multi;

        if (playMode)
        {
            playPanelNow().ChangMulti (multi);
            reloadPlayTable (-1);
        }
    };

    modes.outlets.isPlayMode = [this] { return playMode.load(); };
    modes.outlets.setPlayMode = [this] (bool play)
    {
        playMode = play;

        if (play)
            surface.wakeSender();
    };
    modes.outlets.loadPlayTable = [this] { reloadPlayTable (-1); };
    modes.outlets.clearSelection = [this] { surface.setSelectedControl (-1); };
    modes.outlets.adoptMulti = [this] (int multi) { currentMulti = multi; };
    modes.outlets.showMode = [this] (bool resetSurface) { showMode (resetSurface); };
    modes.outlets.setSurfaceInteractive = [this] (bool interactive) { surface.setInteractive (interactive); };

    // On the MIDI input thread.
    incoming = device->getMessagePump().subscribe ([this] (const MessageRecord& record)
    {
        if (playMode)
            surface.handleIncoming (record.bytes);
    });
}

void MainComponent::addPanels()
{
    editPanel = std::make_unique<EditComponent>();
    editPanel->allowFactoryEdit = platform.developMode;
    editPanel->setImageWriter (&edits);
    addChildComponent (editPanel.get());
    editPanel->setBounds (0, 0, 1280, 370);
    editPanel->outlets.zoneSelected = [this] (int zone) { zoneSelected (zone); };
    editPanel->setVisible (! playMode);
}

// The Play Mode panel is hidden at start: it is made once the window has
// been painted, or when it is asked for before that. It lies just above the
// Edit Mode panel, on the multi shown.
PlayComponent& MainComponent::playPanelNow()
{
    if (playPanel == nullptr)
    {
        playPanel = std::make_unique<PlayComponent>();
        playPanel->setImageWriter (&edits);
        addChildComponent (playPanel.get(), getIndexOfChildComponent (editPanel.get()) + 1);
        playPanel->setBounds (0, 0, 1280, 370);
        playPanel->outlets.zoneSelected = [this] (int zone) { zoneSelected (zone); };
        playPanel->setVisible (playMode);
        playPanel->setData (currentImage.get(), currentMulti);
        connectPanel (*playPanel);
    }

    return *playPanel;
}

void MainComponent::setUiTypeface (juce::Typeface::Ptr typeface)
{
    uiTypeface = typeface;

    if (uiTypeface != nullptr && ! isWindows8())
        getLookAndFeel().setDefaultSansSerifTypeface (uiTypeface);
}

//==============================================================================
// The panels.

ModePanel& MainComponent::visiblePanel()
{
    return playMode ? (ModePanel&) playPanelNow() : (ModePanel&) *editPanel;
}

ModePanel& MainComponent::hiddenPanel()
{
    return playMode ? (ModePanel&) *editPanel : (ModePanel&) playPanelNow();
}

int MainComponent::currentMultiOfVisiblePanel()
{
    const int shown = visiblePanel().getCurrentMulti();
    return shown >= 0 ? shown : currentMulti.load();
}

bool MainComponent::canEdit() const noexcept
{
    return ! playMode && ! exitRefused();
}

void MainComponent::undoEdit()
{
    if (! canEdit())
        return;

    if (const auto place = edits.undo())
        showEditPlace (*place);
}

void MainComponent::redoEdit()
{
    if (! canEdit())
        return;

    if (const auto place = edits.redo())
        showEditPlace (*place);
}

EditPlace MainComponent::placeShown()
{
    const auto& panel = visiblePanel();

    EditPlace place;
    place.multi = currentMulti;
    place.global = panel.isShowingGlobal();
    place.buttons = panel.isShowingButtons();
    place.zone = panel.getShownZone();
    place.page = panel.getShownZonePage();
    return place;
}

void MainComponent::showEditPlace (const EditPlace& place)
{
    for (auto* panel : { &visiblePanel(), &hiddenPanel() })
        panel->mirrorView (place.global, place.buttons, place.zone, place.page);

    if (! place.global && ! place.buttons)
        surface.selectZone (place.zone);

    // Binds both panels to the multi, its name in the selector and the field
    // included, and refreshes the page shown.
    multiSelected (place.multi);
}

void MainComponent::refreshVisiblePage()
{
    if (playMode)
        playPanelNow().showContent();
    else
        editPanel->showContent (true);
}

void MainComponent::showLoadedSettings()
{
    // A load is not the user's edit: a new history starts.
    edits.clear();
    editPanel->clearClipboard();
    multiSelected (currentMulti);

    // The keyboard is brought back into Edit Mode with the window.
    if (playMode && device->getPorts().isConnected())
        ModeChange (false);
}

void MainComponent::showMode (bool resetSurface)
{
    const int multi = currentMulti;

    if (multi >= 0)
    {
        editPanel->setData (currentImage.get(), multi);
        playPanelNow().setSelectorIndex (-1);
        playPanelNow().setData (currentImage.get(), multi);
    }

    editPanel->setVisible (! playMode);
    playPanelNow().setVisible (playMode);
    surface.clearKeyHighlights();

    if (! playMode && resetSurface)
        reloadPlayTable (0);

    titleStrip.showMode (playMode);

    if (playMode)
        playPanelNow().showContent();
    else
        editPanel->showContent (true);
}

void MainComponent::reloadPlayTable (int fill)
{
    surface.reloadPlayTable (fill, *multiAt (currentImage->bank, currentMulti));
}

//==============================================================================
// The panels' reports.

// Set once the panel shows its first multi, as before the user can act.
void MainComponent::connectPanel (ModePanel& panel)
{
    panel.outlets.multiSelected = [this] (int index) { multiSelected (index); };
    panel.outlets.setMultiName = [this] (juce::String name) { setMultiName (std::move (name)); };
    panel.outlets.getMultiName = [this] { return getMultiName(); };
    panel.outlets.viewChanged = [this] (bool global, bool buttons, int zone, int page) { viewChanged (global, buttons, zone, page); };
}

void MainComponent::multiSelected (int index)
{
    if (index < 0 || index >= MultiBank::capacity)
        return;

    if (playMode)
        device->getPlayEvents().sendPlayEvent (2, index, 0);

    currentMulti = index;
    surface.setSelectedControl (-1);
    editPanel->setData (currentImage.get(), index);
    playPanelNow().setData (currentImage.get(), index);
    reloadPlayTable (playMode ? -1 : 0);
    refreshVisiblePage();
}

void MainComponent::setMultiName (juce::String name)
{
    auto& multi = *multiAt (currentImage->bank, currentMulti);

    if (name.isNotEmpty() && name != multiNameOf (multi))
        writeMultiName (&edits, multi, name);
}

uint8_t* MainComponent::getMultiName()
{
    return multiBytes (multiAt (currentImage->bank, currentMulti)) + MultiBlock::name;
}

void MainComponent::viewChanged (bool global, bool buttons, int zone, int page)
{
    if (playMode)
        editPanel->mirrorView (global, buttons, zone, page);
    else
        playPanelNow().mirrorView (global, buttons, zone, page);
}

void MainComponent::zoneSelected (int zone)
{
    if (zone < 0 || zone >= PlayTable::rows)
        return;

    hiddenPanel().selectZone (zone);
    surface.selectZone (zone);
}

//==============================================================================
// The title strip's menus, the exit and the keyboard's connection.

void MainComponent::openMenu (TitleStrip::Menu menu, juce::Component& button)
{
    switch (menu)
    {
        case TitleStrip::Menu::file:    files.commands.openFileMenu (button); break;
        case TitleStrip::Menu::edit:    openEditMenu (button); break;
        case TitleStrip::Menu::device:  transfers.openDeviceMenu (button); break;
        case TitleStrip::Menu::help:    files.help.openHelpMenu (button); break;
    }
}

void MainComponent::openEditMenu (juce::Component& button)
{
    platform.dialogs->showItemMenu (EditMenu::items (edits, canEdit()), button, whileAlive ([] (MainComponent& main, int chosen)
    {
        const auto action = EditMenu::actionAt (chosen);

        if (action == EditMenu::Action::undo)
            main.undoEdit();
        else if (action == EditMenu::Action::redo)
            main.redoEdit();
    }));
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
        case Command::undo:     undoEdit(); break;
        case Command::redo:     redoEdit(); break;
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

    files.keeping.confirmExit (whileAlive ([] (MainComponent& main)
    {
        if (main.quitApplication != nullptr)
            main.quitApplication();
    }));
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
    post ([] (MainComponent& main)
    {
        main.surface.startSender();
        main.ModeChange (false);
    });
}

//==============================================================================
// The overlays.

void MainComponent::showMessageWindow (const juce::String& title, const juce::String& message)
{
    overlays.showMessage (title, message);
}

void MainComponent::paint (juce::Graphics& g)
{
    g.drawImage (background, getLocalBounds().toFloat());

    // What the first frame does not show is made once it has been painted.
    if (playPanel == nullptr && ! std::exchange (playPanelPosted, true))
        post ([] (MainComponent& main)
        {
            main.editPanel->makeHiddenPages();
            main.playPanelNow();
        });
}
