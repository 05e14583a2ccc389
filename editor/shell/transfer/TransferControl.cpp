/*
 * Runs user-started transfers: a Device menu choice leads to pushData or popData, which refuse
 * while busy, check the ports, open the progress box and queue a job built by requestFor. The job
 * runs on a one-thread pool and reports through outlets that post to the message thread through a
 * weak reference, so those posts are dropped once the control is gone. running is set when a job
 * is queued and cleared in jobEnded, which shows the end's message and passes on what arrived.
 * stop cancels the job and waits until it has ended.
 */
#include "shell/transfer/TransferControl.h"

#include "device/LinkTexts.h"
#include "shell/overlay/BoxTitles.h"
#include "shell/transfer/JobShutDown.h"
#include "shell/transfer/ReceivedMulti.h"

#include <chrono>
#include <cstring>

namespace
{
    namespace TransferText
    {
        using BoxTitle::info;
        using BoxTitle::warning;
        const char* const notFound = "Device not found.";
        const char* const notFoundForReceiving = "Device not found";
        const char* const sending = "Sending data now, please wait......";
        const char* const receiving = "Receiving data now, please wait......";
    }


    // How long shut-down waits for the running job to take its cancel.
    constexpr auto shutDownWait = std::chrono::milliseconds (100);
}

TransferControl::TransferControl (TransferLink keyboardLink, SettingsImage& image, OverlayHost& overlayHost,
                                  Dialogs& shownDialogs, bool sendFactoryMultis)
    : link (keyboardLink), current (image), overlays (overlayHost), dialogs (shownDialogs), sendFactoryMulti (sendFactoryMultis)
{
}

TransferControl::~TransferControl()
{
    // Ends the job before the members it posts to or reads are destroyed.
    stop();
}

//==============================================================================
void TransferControl::openDeviceMenu (juce::Component& button)
{
    // While the outbox drains, no menu opens; only a warning appears.
    if (link.outbox.isDraining())
    {
        overlays.showMessage (LinkText::warningTitle, LinkText::restart);
        return;
    }

    // Without an isPlayMode outlet, the menu counts as Edit Mode.
    const auto playMode = outlets.isPlayMode != nullptr && outlets.isPlayMode();
    const auto items = DeviceMenu::items (link.ports.isConnected(), playMode);
    const auto itemCount = static_cast<int> (items.size());

    // The weak reference turns a choice made after destruction into nothing, and itemCount checks
    // the index against the menu that was actually shown.
    dialogs.showItemMenu (items, button, [alive = self, itemCount] (int index)
    {
        if (auto* control = alive.get())
            if (const auto action = DeviceMenu::actionAt (index, itemCount))
                control->runDeviceAction (*action);
    });
}

void TransferControl::runDeviceAction (DeviceMenu::Action action)
{
    // Computed for every action, but used only as the count of the two all-multis actions.
    const auto allMultis = multiCount (current.bank);

    switch (action)
    {
        case DeviceMenu::Action::connect:
            if (outlets.showConnectDialog != nullptr)
                outlets.showConnectDialog();
            break;

        case DeviceMenu::Action::receiveGlobal:        popData (true, 1); break;
        case DeviceMenu::Action::sendGlobal:           pushData (true, 1); break;
        case DeviceMenu::Action::receiveCurrentMulti:  popData (false, 1); break;
        case DeviceMenu::Action::sendCurrentMulti:     pushData (false, 1); break;
        case DeviceMenu::Action::receiveAllMultis:     popData (false, allMultis); break;
        case DeviceMenu::Action::sendAllMultis:        pushData (false, allMultis); break;
    }
}

//==============================================================================
void TransferControl::pushData (bool global, int count)
{
    // A refused start shows nothing at all.
    if (isRefused())
        return;

    // A global transfer keeps the previous transferCount, which requestFor then reads for
    // allMultis.
    if (! global)
        transferCount = count;

    // Saved before the ports check, so the working copy is saved even when nothing can be sent.
    if (outlets.saveWorkingCopy != nullptr)
        outlets.saveWorkingCopy();

    if (! portsListed())
    {
        overlays.showMessage (TransferText::warning, TransferText::notFound);
        return;
    }

    showProgress (TransferText::sending);
    sentCount = 0;
    // The image counts as clean once the send is queued, before the job has sent anything.
    markClean (current);
    queue (requestFor (global ? TransferKind::pushGlobal : TransferKind::pushMultis));
}

bool TransferControl::pushGlobalandcurrentMulti()
{
    // Unlike pushData, this also refuses when not connected, and it reports each refusal as false.
    if (isRefused() || ! link.ports.isConnected())
        return false;

    if (! portsListed())
    {
        overlays.showMessage (TransferText::warning, TransferText::notFound);
        return false;
    }

    showProgress (TransferText::sending);
    sentCount = 0;
    markClean (current);

    if (outlets.saveWorkingCopy != nullptr)
        outlets.saveWorkingCopy();

    queue (requestFor (TransferKind::pushBoth));
    return true;
}

void TransferControl::popData (bool global, int count)
{
    if (isRefused())
        return;

    if (! global)
        transferCount = count;

    if (! portsListed())
    {
        overlays.showMessage (TransferText::warning, TransferText::notFoundForReceiving);
        return;
    }

    if (outlets.saveWorkingCopy != nullptr)
        outlets.saveWorkingCopy();

    // receivedCount starts at 0 so the progress from arrivals counts from the first multi.
    showProgress (TransferText::receiving);
    receivedCount = 0;
    queue (requestFor (global ? TransferKind::popGlobal : TransferKind::popMultis));
}

bool TransferControl::isRefused() const
{
    // running covers this control's own job; the claim covers an exchange held elsewhere on the
    // link.
    return running || link.claim.isHeld();
}

bool TransferControl::portsListed() const
{
    // A transfer needs at least one input port and one output port listed.
    return link.ports.inputCount() > 0 && link.ports.outputCount() > 0;
}

void TransferControl::showProgress (const juce::String& title)
{
    auto& box = overlays.showProgress (title);
    box.onFinish = [this] (bool stalled) { finishedByUser (stalled); };
}

TransferRequest TransferControl::requestFor (TransferKind kind) const
{
    TransferRequest request;
    request.kind = kind;
    // True only when the count equals the bank's capacity, so a count of 1 gives false.
    request.allMultis = transferCount == MultiBank::capacity;
    // Multi 0 when no outlet gives the current one.
    request.current = outlets.currentMulti != nullptr ? outlets.currentMulti() : 0;
    request.sendFactoryMulti = sendFactoryMulti;
    request.playMode = outlets.isPlayMode != nullptr && outlets.isPlayMode();

    // A send sends the settings as they are now; the job never touches the image.
    if (kind == TransferKind::pushGlobal || kind == TransferKind::pushMultis || kind == TransferKind::pushBoth)
        request.image = std::make_shared<const SettingsImage> (current);

    return request;
}

TransferJob::Outlets TransferControl::jobOutlets()
{
    TransferJob::Outlets reports;

    // Called on the pool's thread; the multi is stored on the message thread, and only a whole
    // multi tells the owner and advances receivedCount.
    reports.multiArrived = [this] (int index, std::shared_ptr<MultiBlock> multi)
    {
        post ([index, multi] (TransferControl& control)
        {
            if (storeReceivedMulti (control.current.bank, *multi, index))
            {
                control.tellImageReceived();
                control.countTransferredMulti (control.receivedCount);
            }
        });
    };

    reports.globalArrived = [this] (std::array<uint8_t, GlobalBlock::transmitted> global)
    {
        post ([global] (TransferControl& control)
        {
            // Copies the transmitted bytes over the start of the image's global block; any bytes
            // after them keep their values.
            std::memcpy (control.current.global.bytes, global.data(), global.size());
            control.tellImageReceived();
        });
    };

    reports.multiSent = [this]
    {
        post ([] (TransferControl& control) { control.countTransferredMulti (control.sentCount); });
    };

    // The values are kept in atomics so the pool's thread can write them without a lock; if three
    // reports arrive before the post runs, one post shows the third.
    reports.progress = [this] (int value, bool receiving)
    {
        progressValue = value;
        progressReceiving = receiving;

        // One update on its way at a time; it shows the latest value when it runs.
        if (! progressPosted.exchange (true))
            post ([] (TransferControl& control) { control.showPackageProgress(); });
    };

    return reports;
}

void TransferControl::queue (TransferRequest request)
{
    // Set before the job exists, so isRefused blocks a second start from now on.
    running = true;
    // The member holds the job for cancelling; the pool's closure holds its own copy, so the job
    // outlives a later replacement of the member.
    job = std::make_shared<TransferJob> (link, std::move (request), jobOutlets());
    jobWatch.jobQueued();

    // The job's end is counted after it has posted its result, so a mode
    // change waiting for it shows its wait box after that result.
    pool.addJob ([this, queued = job]
    {
        const auto end = queued->run();

        post ([end] (TransferControl& control) { control.jobEnded (end); });
        queued->putBackAfterStall();
        jobWatch.jobEnded();
    });
}

void TransferControl::finishedByUser (bool stalled)
{
    // stalled is passed on to the job, which receives the cancel from the box's finish.
    if (job != nullptr)
        job->cancel (stalled);

    // Also when the link no longer counts as connected: a transfer may still wait.
    link.blocks.requestCancel();
}

void TransferControl::stop()
{
    // The job is told of shut-down before the repeated cancel requests and, if it still runs after
    // shutDownWait, the disconnect.
    if (job != nullptr)
        job->stopForShutDown();

    endJobsWithin (pool, shutDownWait, [this] { link.blocks.requestCancel(); }, [this] { link.ports.disconnect(); });
}

//==============================================================================
void TransferControl::jobEnded (const TransferEnd& end)
{
    // finishedJob keeps the end for showMultisSent and showMultisReceived, which read it.
    running = false;
    finishedJob = end;
    overlays.hide();

    if (end.cancelled)
    {
        // The box stays until the next transfer replaces it.
        overlays.closeGuard.hold (CloseGuard::Reason::transfer, false);
        overlays.showMessage (TransferText::info, end.message);
        return;
    }

    // Only a finished job drops the progress box; the cancelled path above keeps it.
    overlays.dropProgressBox();

    // Pushes of multis, also together with the global block, end as sent; popMultis ends as
    // received; pushGlobal and popGlobal fall through below.
    if (end.kind == TransferKind::pushMultis || end.kind == TransferKind::pushBoth)
        return showMultisSent();

    if (end.kind == TransferKind::popMultis)
        return showMultisReceived();

    overlays.showMessage (TransferText::info, end.message);

    // false tells the owner that it was the global block that arrived.
    if (end.received && outlets.settingsArrived != nullptr)
        outlets.settingsArrived (false);

    overlays.closeGuard.hold (CloseGuard::Reason::transfer, false);
}

void TransferControl::showMultisSent()
{
    overlays.showMessage (TransferText::info, finishedJob.message);
    overlays.closeGuard.hold (CloseGuard::Reason::transfer, false);
}

void TransferControl::showMultisReceived()
{
    overlays.showMessage (TransferText::info, finishedJob.message);

    if (finishedJob.received && outlets.settingsArrived != nullptr)
        outlets.settingsArrived (true);

    overlays.closeGuard.hold (CloseGuard::Reason::transfer, false);
}

void TransferControl::countTransferredMulti (int& counter)
{
    // counter is sentCount or receivedCount; the 32nd multi of 128 sets the multi fraction to
    // 0.25, with 0 as the second value.
    ++counter;

    if (auto* box = overlays.getProgressBox())
        box->setProgress (counter / static_cast<double> (multiCount (current.bank)), 0.0);
}

void TransferControl::tellImageReceived()
{
    if (outlets.imageReceived != nullptr)
        outlets.imageReceived();
}

void TransferControl::showPackageProgress()
{
    // Cleared before the value is read, so a report arriving during this call posts a new update
    // instead of being lost.
    progressPosted = false;

    if (auto* shown = overlays.current(); shown != nullptr && shown->isAlwaysOnTop())
        shown->setAlwaysOnTop (false);

    auto* box = overlays.getProgressBox();

    if (box == nullptr)
        return;

    const double value = progressValue;
    // Received values are percentages and sent values are package numbers: receiving 40 shows 0.4,
    // and sending package 30 of 120 shows 0.25.
    box->setProgress (-1.0, progressReceiving ? value / 100.0 : value / link.blocks.getPackageCount());
}
