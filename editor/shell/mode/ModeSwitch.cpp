#include "shell/mode/ModeSwitch.h"

#include "device/LinkTexts.h"
#include "shell/overlay/BoxTitles.h"

namespace
{
    namespace ModeText
    {
        using BoxTitle::warning;
        const char* const notReady = "Device is not ready.";
        const char* const apply = "Would you like to apply the edited Multi and Global settings to the QZ61?";
        const char* const changing = "Changing mode now, please wait......";
    }
}

ModeSwitch::ModeSwitch (ModeCommand& modeCommand, LinkPorts& linkPorts, const BusyClaim& linkClaim, Dialogs& shownDialogs,
                        OverlayHost& overlayHost, TransferControl& transferControl, int longestTransferWaitMs)
    : command (modeCommand), ports (linkPorts), claim (linkClaim), dialogs (shownDialogs), overlays (overlayHost),
      transfers (transferControl), longestWait (longestTransferWaitMs)
{
}

ModeSwitch::~ModeSwitch()
{
    stop();
}

void ModeSwitch::change (bool toPlay)
{
    // One change at a time: the newest one asked for meanwhile follows.
    if (running)
    {
        afterThis = toPlay;
        return;
    }

    asked (toPlay);
}

void ModeSwitch::holdClosing()
{
    overlays.closeGuard.hold (CloseGuard::Reason::modeChange, running);
}

void ModeSwitch::asked (bool toPlay)
{
    if (toPlay && ! ports.isConnected())
    {
        overlays.showMessage (ModeText::warning, ModeText::notReady);
        return;
    }

    running = true;
    holdClosing();

    if (! toPlay)
        return changeAfterTransfer (false);

    dialogs.askOkCancel (ModeText::warning, ModeText::apply, Dialogs::Icon::warning, [alive = self] (bool ok)
    {
        if (auto* modes = alive.get())
        {
            if (! ok)
                return modes->end();

            modes->sendSettingsBeforePlay (Clock::now() + modes->longestWait);
        }
    });
}

void ModeSwitch::sendSettingsBeforePlay (Clock::time_point giveUpAt)
{
    if (! ports.isConnected())
    {
        overlays.showMessage (ModeText::warning, ModeText::notReady);
        return end();
    }

    // The link is busy for a moment (a keep-alive, another exchange): the
    // settings wait for it, within the mode change's longest wait.
    if (transfers.isRefused())
    {
        if (Clock::now() >= giveUpAt)
        {
            overlays.showMessage (LinkText::warningTitle, LinkText::restart);
            return end();
        }

        startThread ([this, giveUpAt]
        {
            const auto isStopping = [this] { return stopping.load(); };
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (giveUpAt - Clock::now());
            transfers.getJobWatch().waitUntilIdle (std::max (left, std::chrono::milliseconds (0)));
            claim.waitUntil (giveUpAt, [&] { return ! claim.isHeld() || ! ports.isConnected() || isStopping(); });

            if (! isStopping())
                post ([giveUpAt] (ModeSwitch& modes) { modes.sendSettingsBeforePlay (giveUpAt); });
        });

        return;
    }

    // Without the keyboard's ports "Device not found." says why nothing changes.
    if (! transfers.pushGlobalandcurrentMulti())
        return end();

    if (outlets.loadPlayTable != nullptr)
        outlets.loadPlayTable();

    changeAfterTransfer (true);
}

void ModeSwitch::changeAfterTransfer (bool toPlay)
{
    if (outlets.clearSelection != nullptr)
        outlets.clearSelection();

    startThread ([this, toPlay]
    {
        // A transfer still running after the longest wait is not waited for.
        transfers.getJobWatch().waitUntilIdle (longestWait);
        post ([toPlay] (ModeSwitch& modes) { modes.afterWait (toPlay); });
    });
}

void ModeSwitch::startThread (std::function<void()> work)
{
    // The thread before has posted its last step and is ending.
    if (thread.joinable())
        thread.join();

    thread = std::thread (std::move (work));
}

void ModeSwitch::afterWait (bool toPlay)
{
    // It replaces whatever the overlay showed, the transfer's result too.
    overlays.showWait (ModeText::changing);
    waitOverlay = overlays.current();

    if (ports.isConnected())
    {
        outlets.setPlayMode (toPlay);
        startThread ([this, toPlay] { runCommand (toPlay); });
        outlets.setSurfaceInteractive (toPlay);
        return;
    }

    closeWaitBox();

    if (toPlay)
    {
        overlays.showMessage (ModeText::warning, ModeText::notReady);
    }
    else
    {
        // Edit Mode without the keyboard: no command, and the surface keeps its values.
        outlets.setPlayMode (false);
        outlets.showMode (false);
    }

    outlets.setSurfaceInteractive (outlets.isPlayMode());
    end();
}

void ModeSwitch::runCommand (bool toPlay)
{
    // Shut-down either sees the command running and breaks the link, or
    // the command sees shut-down and is not sent.
    commandRunning = true;
    int reported = -1;

    if (! stopping)
    {
        post ([] (ModeSwitch& modes)
        {
            if (auto* shown = modes.overlays.current(); shown != nullptr && shown == modes.waitOverlay)
                shown->setAlwaysOnTop (false);
        });

        command.setDeviceMode (! toPlay);
        reported = command.getModeReplyNumber();
    }

    commandRunning = false;
    post ([reported] (ModeSwitch& modes) { modes.switchPanels (reported); });
}

void ModeSwitch::switchPanels (int reportedMulti)
{
    // The keyboard's current multi becomes the editor's; a number outside
    // the bank is not used.
    if (reportedMulti >= 0 && reportedMulti < MultiBank::capacity && outlets.adoptMulti != nullptr)
        outlets.adoptMulti (reportedMulti);

    closeWaitBox();
    outlets.showMode (true);
    end();
}

void ModeSwitch::end()
{
    running = false;
    ++changesEnded;
    holdClosing();

    if (const auto next = std::exchange (afterThis, std::nullopt))
        change (*next);
}

void ModeSwitch::closeWaitBox()
{
    // A message shown meanwhile, such as the link's warning, stays.
    overlays.removeIfShown (waitOverlay);
    waitOverlay = nullptr;
}

void ModeSwitch::stop()
{
    stopping = true;
    transfers.getJobWatch().interrupt();
    claim.wakeAll();

    // A command waiting for the keyboard's answer ends once the link is down.
    if (commandRunning)
        ports.disconnect();

    if (thread.joinable())
        thread.join();
}
