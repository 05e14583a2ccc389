#include "shell/MainComponent.h"

#include "resources/EmbeddedResources.h"
#include "shell/app/EmbeddedImagePreload.h"
#include "shell/overlay/MyAlertWindow.h"
#include "shell/overlay/MyWindow.h"
#include "shell/overlay/ProcessComponent.h"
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
    : cleanImage (std::make_unique<SettingsImage>()),
      currentImage (std::make_unique<SettingsImage>()),
      platform (std::move (shellPlatform)),
      // The link's own warnings appear in the editor's message box; the
      // notifier calls this on the message thread.
      linkNotifier (std::make_unique<AlertLinkNotifier> ([self = juce::Component::SafePointer<MainComponent> (this)]
                                                         (const juce::String& title, const juce::String& message)
      {
          if (auto* main = self.getComponent())
              main->showMessageWindow (title, message);
      })),
      device (std::make_unique<QZ61ADevice> (*this, *platform.ports, *linkNotifier, platform.linkTimings))
{
    jassert (platform.dialogs != nullptr && platform.opener != nullptr && platform.ports != nullptr);

    overlays.closeGuard.report = [this] (bool allowed)
    {
        if (setCloseAllowed != nullptr)
            setCloseAllowed (allowed);
    };

    files.outlets.showMessage = [this] (const juce::String& title, const juce::String& message) { showMessageWindow (title, message); };
    files.outlets.nothingShown = [this] { return isOverlayClosed(); };
    files.outlets.showLoadedSettings = [this] { showLoadedSettings(); };
    files.outlets.showAbout = [this]
    {
        if (showAbout != nullptr)
            showAbout();
    };
    files.outlets.exit = [this] { exitAfterPrompt(); };

    connectModeSwitch();

    transfers.outlets.currentMulti = [this] { return currentMultiOfVisiblePanel(); };
    transfers.outlets.isPlayMode = [this] { return playMode.load(); };
    transfers.outlets.saveWorkingCopy = [this] { saveTempConfig(); };
    transfers.outlets.showConnectDialog = [this] { showDeviceChoiceWindow(); };
    transfers.outlets.settingsArrived = [this] (bool multis)
    {
        if (multis)
            editPanel->setData (currentImage.get(), currentMulti);

        refreshVisiblePage();

        if (multis)
            reloadPlayTable (0);
    };

    // The images are decoded meanwhile, for the first paint.
    EmbeddedImagePreload images;

    if (! isWindows8())
        getLookAndFeel().setDefaultSansSerifTypefaceName (EmbeddedResources::typefaceName);

    setSize (1280, 680);
    exportManual();

    fillStartupImages (*currentImage, *cleanImage, DataFolder::workingCopy());

    // The surface's events go out from the sender's thread, through the link.
    playSender = std::make_unique<PlayEventSender> ([this] (int kind, int param, int value) { device->sendPlayEvent (kind, param, value); },
                                                    [this] { return playMode.load(); },
                                                    [this] { return device->isConnected(); });

    connection.refreshPortList();
    startTimer (platform.timings.portListRefreshMs);

    addPanels();

    connectTitleStrip();
    titleStrip.addStripTo (*this);
    addSurfaceButtons();
    titleStrip.addWindowButtonsTo (*this);
    addValueBoxes();
    addSliders();

    editPanel->setData (currentImage.get(), 0);
    editPanel->setMultiCallBack (this);
    playPanel->setData (currentImage.get(), 0);
    playPanel->setMultiCallBack (this);

    // Every knob and fader at 0, shown in its value box.
    for (size_t i = 0; i < surfaceControls; ++i)
    {
        knobs[i]->setValue (0.0);
        knobs[i]->valueChanged();
        faders[i]->setValue (0.0);
        faders[i]->valueChanged();
    }

    volumeFader.setValue (0.0);
    volumeFader.valueChanged();

    refreshVisiblePage();
    reloadPlayTable (0);
    addPianoKeyboard();

    controlsReady = true;
    images.finish();

    // Kept, so that they are decoded once and not again after the cache lets them go.
    art = PaintedArt::load();
}

MainComponent::~MainComponent()
{
    // No incoming message is handled from here on.
    {
        const std::lock_guard<std::mutex> guard (incomingLock);
        incomingOpen = false;
    }

    device->stopInput();
    stopTimer();
    stopLoops = true;

    // A running transfer is cancelled and its job ends before the link and the images go.
    transfers.stop();

    modes.stop();
    playSender->stop();

    if (mainWindow != nullptr)
        mainWindow->setVisible (false);

    // Waits for a connect still under way.
    connection.stop();
}

void MainComponent::addPanels()
{
    editPanel = std::make_unique<EditComponent>();
    playPanel = std::make_unique<PlayComponent>();
    editPanel->allowFactoryEdit = platform.developMode;

    for (ModePanel* panel : { (ModePanel*) editPanel.get(), (ModePanel*) playPanel.get() })
    {
        addChildComponent (panel);
        panel->setBounds (0, 0, 1280, 370);
        panel->setZoneCallback (this);
    }

    editPanel->setVisible (! playMode);
    playPanel->setVisible (playMode);
}

ModePanel& MainComponent::visiblePanel() const noexcept
{
    return playMode ? (ModePanel&) *playPanel : (ModePanel&) *editPanel;
}

ModePanel& MainComponent::hiddenPanel() const noexcept
{
    return playMode ? (ModePanel&) *editPanel : (ModePanel&) *playPanel;
}

int MainComponent::currentMultiOfVisiblePanel() const noexcept
{
    const int shown = visiblePanel().getCurrentMulti();
    return shown >= 0 ? shown : currentMulti.load();
}

void MainComponent::refreshVisiblePage()
{
    if (playMode)
        playPanel->showContent();
    else
        editPanel->showContent (true);
}

void MainComponent::showLoadedSettings()
{
    editPanel->clearClipboard();
    multiSelected (currentMulti);

    // The keyboard is brought back into Edit Mode with the window.
    if (playMode && device->isConnected())
        ModeChange (false);
}

//==============================================================================
void MainComponent::multiSelected (int index)
{
    if (index < 0 || index >= MultiBank::capacity)
        return;

    if (playMode)
        device->sendPlayEvent (2, index, 0);

    currentMulti = index;
    setSelectedControl (-1);
    editPanel->setData (currentImage.get(), index);
    playPanel->setData (currentImage.get(), index);
    reloadPlayTable (playMode ? -1 : 0);
    refreshVisiblePage();
}

void MainComponent::setMultiName (juce::String name)
{
    auto& multi = *multiAt (currentImage->bank, currentMulti);

    if (name.isNotEmpty() && name != multiNameOf (multi))
        storeMultiName (multi, name);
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
        playPanel->mirrorView (global, buttons, zone, page);
}

void MainComponent::zoneSelected (int zone)
{
    if (zone < 0 || zone >= PlayTable::rows)
        return;

    controlsReady = false;
    currentZone = zone;
    hiddenPanel().selectZone (zone);
    showPlayTableRow (zone, true);
    setSelectedControl (-1);
    controlsReady = true;
}

void MainComponent::connectTitleStrip()
{
    titleStrip.outlets.moveWindow = [this] (int x, int y)
    {
        if (moveWindow != nullptr)
            moveWindow (x, y);
    };

    titleStrip.outlets.openMenu = [this] (TitleStrip::Menu menu, juce::Component& button) { openMenu (menu, button); };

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
}

void MainComponent::openMenu (TitleStrip::Menu menu, juce::Component& button)
{
    switch (menu)
    {
        case TitleStrip::Menu::file:    files.openFileMenu (button); break;
        case TitleStrip::Menu::device:  transfers.openDeviceMenu (button); break;
        case TitleStrip::Menu::help:    files.openHelpMenu (button); break;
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

    confirmExit (whileAlive ([] (MainComponent& main)
    {
        if (main.quitApplication != nullptr)
            main.quitApplication();
    }));
}

void MainComponent::setUiTypeface (juce::Typeface::Ptr typeface)
{
    uiTypeface = typeface;

    if (uiTypeface != nullptr && ! isWindows8())
        getLookAndFeel().setDefaultSansSerifTypeface (uiTypeface);
}

void MainComponent::showMessageWindow (const juce::String& title, const juce::String& message)
{
    overlays.showMessage (title, message);
}

void MainComponent::showWaitWindow (const juce::String& text)
{
    overlays.showWait (text);
}

ProcessComponent& MainComponent::showProgressWindow (const juce::String& title)
{
    return overlays.showProgress (title);
}

void MainComponent::showMessage (const juce::String& title, const juce::String& message)
{
    juce::MessageManager::callAsync ([self = asyncSelf, title, message]
    {
        if (auto* main = self.getComponent())
            main->showMessageWindow (title, message);
    });
}

MainComponent::PaintedArt MainComponent::PaintedArt::load()
{
    const auto image = [] (const char* data, int size) { return juce::ImageCache::getFromMemory (data, size); };

    return { image (BinaryData::BG_png, BinaryData::BG_pngSize),
             image (BinaryData::joystickbg_png, BinaryData::joystickbg_pngSize),
             image (BinaryData::joystick2_png, BinaryData::joystick2_pngSize),
             image (BinaryData::light_knob_png, BinaryData::light_knob_pngSize),
             image (BinaryData::light_slider_png, BinaryData::light_slider_pngSize) };
}

namespace
{
    void drawImageInto (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area)
    {
        g.drawImage (image, area.toFloat());
    }
}

void MainComponent::paint (juce::Graphics& g)
{
    drawImageInto (g, art.background, getLocalBounds());

    drawImageInto (g, art.padBackground, { 15, 530, 104, 104 });
    drawImageInto (g, art.padCentre, { 35, 550, 64, 64 });

    paintSelectedControl (g);
    paintSurfaceLabels (g);
}

juce::Rectangle<int> MainComponent::highlightArea (int controlId) noexcept
{
    if (controlId == 1)
        return { 11, 389, 56, 114 };

    if (controlId >= 2 && controlId <= 10)
        return { 691 + 34 * (controlId - 2), 389, 33, 114 };

    if (controlId >= 11 && controlId <= 19)
        return { 160 + 55 * (controlId - 11), 389, 56, 114 };

    return {};
}

// Only draws: the switches' own light is set when the selection changes, so
// painting never asks for another paint.
void MainComponent::paintSelectedControl (juce::Graphics& g) const
{
    const auto area = highlightArea (selectedControl);

    if (area.isEmpty())
        return;

    const bool fader = selectedControl >= 2 && selectedControl <= 10;
    drawImageInto (g, fader ? art.faderLight : art.knobLight, area);
}

void MainComponent::paintSurfaceLabels (juce::Graphics& g)
{
    g.setColour (juce::Colour (200, 200, 200));
    g.setFont (13.0f);

    const auto label = [&g] (int number, juce::Rectangle<int> box)
    {
        g.drawText (juce::String::formatted ("%d", number), box, juce::Justification::centred, false);
    };

    g.drawText ("Volume", juce::Rectangle<int> (15, 480, 50, 15), juce::Justification::centred, false);

    for (int n = 1; n <= 9; ++n)
    {
        label (n, { 130 + 55 * n, 410, 8, 8 });
        label (n, { 669 + 34 * n, 396, 7, 7 });
    }

    for (int n = 1; n <= 5; ++n)
        label (n, { 1020 + 49 * n - 36, 395, 7, 7 });

    for (int n = 1; n <= 4; ++n)
        label (n + 5, { 1020 + 49 * n - 36, 445, 7, 7 });
}
