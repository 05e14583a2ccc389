// Edit Mode and Play Mode: the confirmation and the settings sent before
// Play Mode, the wait for the running transfer, the mode command on a thread
// of its own, and the switch of the panels, buttons and surface.
#include "shell/MainComponent.h"

#include "resources/EmbeddedResources.h"
#include "device/LinkTexts.h"
#include "shell/overlay/BoxTitles.h"
#include "shell/overlay/MyWindow.h"

namespace
{
    namespace Text
    {
        using BoxTitle::warning;
        const char* const notReady = "Device is not ready.";
        const char* const apply = "Would you like to apply the edited Multi and Global settings to the QZ61?";
        const char* const changing = "Changing mode now, please wait......";
    }
}

void MainComponent::ModeChange (bool toPlay)
{
    // One change at a time: the newest one asked for meanwhile follows.
    if (modeChangeRunning)
    {
        modeChangeAfterThis = toPlay;
        return;
    }

    askedModeChange (toPlay);
}

void MainComponent::askedModeChange (bool toPlay)
{
    if (toPlay && ! device->isConnected())
    {
        showMessageWindow (Text::warning, Text::notReady);
        return;
    }

    modeChangeRunning = true;
    updateCloseAllowed();

    if (! toPlay)
        return changeModeAfterTransfer (false);

    platform.dialogs->askOkCancel (Text::warning, Text::apply, Dialogs::Icon::warning, whileAlive ([] (MainComponent& main, bool ok)
    {
        if (! ok)
            return main.endModeChange();

        const auto longestWait = std::chrono::milliseconds (main.platform.timings.modeChangeJobWaitMs);
        main.sendSettingsBeforePlay (std::chrono::steady_clock::now() + longestWait);
    }));
}

void MainComponent::sendSettingsBeforePlay (std::chrono::steady_clock::time_point giveUpAt)
{
    if (! device->isConnected())
    {
        showMessageWindow (Text::warning, Text::notReady);
        return endModeChange();
    }

    // The link is busy for a moment (a keep-alive, another exchange): the
    // settings wait for it, within the mode change's longest wait.
    if (transfers.isRefused())
    {
        if (std::chrono::steady_clock::now() >= giveUpAt)
        {
            showMessageWindow (LinkText::warningTitle, LinkText::restart);
            return endModeChange();
        }

        startModeThread ([this, giveUpAt]
        {
            const auto stopping = [this] { return modeThreadStopping.load(); };
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (giveUpAt - std::chrono::steady_clock::now());
            transfers.getJobWatch().waitUntilIdle (std::max (left, std::chrono::milliseconds (0)));
            device->waitUntilFree (giveUpAt, stopping);

            if (! stopping())
                post ([giveUpAt] (MainComponent& main) { main.sendSettingsBeforePlay (giveUpAt); });
        });

        return;
    }

    // Without the keyboard's ports "Device not found." says why nothing changes.
    if (! pushGlobalandcurrentMulti())
        return endModeChange();

    reloadPlayTable (-1);
    changeModeAfterTransfer (true);
}

void MainComponent::changeModeAfterTransfer (bool toPlay)
{
    setSelectedControl (-1);

    const auto longestWait = std::chrono::milliseconds (platform.timings.modeChangeJobWaitMs);

    startModeThread ([this, toPlay, longestWait]
    {
        // A transfer still running after the longest wait is not waited for.
        transfers.getJobWatch().waitUntilIdle (longestWait);
        post ([toPlay] (MainComponent& main) { main.modeChangeAfterWait (toPlay); });
    });
}

void MainComponent::startModeThread (std::function<void()> work)
{
    // The thread before has posted its last step and is ending.
    if (modeThread.joinable())
        modeThread.join();

    modeThread = std::thread (std::move (work));
}

void MainComponent::modeChangeAfterWait (bool toPlay)
{
    // It replaces whatever the overlay showed, the transfer's result too.
    showWaitWindow (Text::changing);
    modeWaitOverlay = overlays.current();

    if (device->isConnected())
    {
        playMode = toPlay;

        if (toPlay)
            playSender->wake();

        startModeThread ([this] { runModeCommand(); });
        setSurfaceInteractive (playMode);
        return;
    }

    closeWaitBox();

    if (toPlay)
    {
        showMessageWindow (Text::warning, Text::notReady);
    }
    else
    {
        // Edit Mode without the keyboard: no command, and the surface keeps its values.
        playMode = false;
        showMode (false);
    }

    setSurfaceInteractive (playMode);
    endModeChange();
}

void MainComponent::runModeCommand()
{
    // Shut-down either sees the command running and breaks the link, or
    // the command sees shut-down and is not sent.
    modeCommandRunning = true;

    if (! modeThreadStopping)
    {
        post ([] (MainComponent& main)
        {
            if (auto* shown = main.overlays.current(); shown != nullptr && shown == main.modeWaitOverlay)
                shown->setAlwaysOnTop (false);
        });

        device->setDeviceMode (! playMode);

        // The keyboard's current multi becomes the editor's; a number
        // outside the bank is not used.
        const int reported = device->getModeReplyNumber();

        if (reported >= 0 && reported < MultiBank::capacity)
            currentMulti = reported;
    }

    modeCommandRunning = false;
    post ([] (MainComponent& main) { main.switchModes(); });
}

void MainComponent::switchModes()
{
    closeWaitBox();
    showMode (true);
    endModeChange();
}

void MainComponent::showMode (bool resetSurface)
{
    const int multi = currentMulti;

    if (multi >= 0)
    {
        editPanel->setData (currentImage.get(), multi);
        playPanel->setSelectorIndex (-1);
        playPanel->setData (currentImage.get(), multi);
    }

    editPanel->setVisible (! playMode);
    playPanel->setVisible (playMode);
    pianoKeyboard->clearHighlights();

    if (! playMode && resetSurface)
        reloadPlayTable (0);

    titleStrip.showMode (playMode);

    if (playMode)
        playPanel->showContent();
    else
        editPanel->showContent (true);
}

void MainComponent::endModeChange()
{
    modeChangeRunning = false;
    ++modeChangesEnded;
    updateCloseAllowed();

    if (const auto next = std::exchange (modeChangeAfterThis, std::nullopt))
        ModeChange (*next);
}

void MainComponent::closeWaitBox()
{
    // A message shown meanwhile, such as the link's warning, stays.
    overlays.removeIfShown (modeWaitOverlay);

    modeWaitOverlay = nullptr;
}

void MainComponent::setSurfaceInteractive (bool interactive)
{
    for (size_t i = 0; i < surfaceControls; ++i)
    {
        knobs[i]->setInteractive (interactive);
        faders[i]->setInteractive (interactive);
    }

    volumeFader.valueChanged();
    volumeFader.setInteractive (interactive);
}

void MainComponent::endModeThreads()
{
    modeThreadStopping = true;
    transfers.getJobWatch().interrupt();
    device->wakeWaiters();

    // A command waiting for the keyboard's answer ends once the link is down.
    if (modeCommandRunning)
        device->connectOutput (-1);

    if (modeThread.joinable())
        modeThread.join();
}
