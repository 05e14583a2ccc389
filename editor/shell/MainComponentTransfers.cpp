// The transfers with the keyboard: the three start operations, their jobs on
// the transfer pool, the link's reports and the completions.
#include "shell/MainComponent.h"

#include "device/LinkTexts.h"
#include "shell/overlay/BoxTitles.h"
#include "shell/overlay/MyWindow.h"
#include "shell/overlay/ProcessComponent.h"
#include "shell/transfer/ReceivedMulti.h"

#include <array>
#include <cstring>

namespace
{
    namespace Text
    {
        using BoxTitle::info;
        using BoxTitle::warning;
        const char* const notFound = "Device not found.";
        const char* const notFoundForReceiving = "Device not found";
        const char* const sending = "Sending data now, please wait......";
        const char* const receiving = "Receiving data now, please wait......";
        const char* const factoryMulti = "The factory multi can not be sent to device.";
        const char* const globalSent = "Send global data completed.";
        const char* const globalReceived = "Receive global data completed.";
        const char* const multiSent = "Send multi data completed.";
        const char* const multiSendFailed = "Send multi data failed.";
        const char* const multiReceived = "Receive multi data completed.";
        const char* const multiReceiveFailed = "Receive multi data failed.";
    }
}

//==============================================================================
void MainComponent::pushData (bool global, int count)
{
    if (transferRefused())
        return;

    transferGlobal = global;

    if (! global)
        transferCount = count;

    saveTempConfig();

    if (! portsListed())
    {
        showMessageWindow (Text::warning, Text::notFound);
        return;
    }

    showTransferProgress (Text::sending);
    sentCount = 0;
    markClean (*currentImage);
    queueTransfer (transferRequest (global ? TransferKind::pushGlobal : TransferKind::pushMultis));
}

bool MainComponent::pushGlobalandcurrentMulti()
{
    if (transferRefused() || ! device->isConnected())
        return false;

    if (! portsListed())
    {
        showMessageWindow (Text::warning, Text::notFound);
        return false;
    }

    showTransferProgress (Text::sending);
    sentCount = 0;
    suppressGlobalMessage = true;
    markClean (*currentImage);
    saveTempConfig();
    queueTransfer (transferRequest (TransferKind::pushBoth));
    return true;
}

void MainComponent::popData (bool global, int count)
{
    if (transferRefused())
        return;

    transferGlobal = global;

    if (! global)
        transferCount = count;

    if (! portsListed())
    {
        showMessageWindow (Text::warning, Text::notFoundForReceiving);
        return;
    }

    saveTempConfig();
    showTransferProgress (Text::receiving);
    receivedCount = 0;
    queueTransfer (transferRequest (global ? TransferKind::popGlobal : TransferKind::popMultis));
}

void MainComponent::setCurrentMulti (int index)
{
    multiSelected (index);
}

bool MainComponent::transferRefused() const
{
    return transferRunning || device->isBusy();
}

bool MainComponent::portsListed() const
{
    return device->inputCount() > 0 && device->outputCount() > 0;
}

void MainComponent::showTransferProgress (const juce::String& title)
{
    auto& box = showProgressWindow (title);
    box.onFinish = [this] (bool stalled) { transferFinished (stalled); };
}

MainComponent::TransferRequest MainComponent::transferRequest (TransferKind kind) const
{
    TransferRequest request;
    request.kind = kind;
    request.allMultis = transferCount == allMultisCount;
    request.current = currentMultiOfVisiblePanel();
    request.sendFactoryMulti = allowFactoryEdit();

    // A send sends the settings as they are now; the job never touches the image.
    if (kind == TransferKind::pushGlobal || kind == TransferKind::pushMultis || kind == TransferKind::pushBoth)
        request.image = std::make_shared<const SettingsImage> (*currentImage);

    return request;
}

void MainComponent::queueTransfer (TransferRequest request)
{
    transferRunning = true;
    jobCancelled = false;
    stallReported = false;
    transferJobs.jobQueued();

    // The job's end is counted after it has posted its result, so a mode
    // change waiting for it shows its wait box after that result.
    transferPool.addJob ([this, request = std::move (request)]
    {
        runTransferJob (request);
        transferJobs.jobEnded();
    });
}

void MainComponent::transferFinished (bool stalled)
{
    jobCancelled = true;

    if (stalled)
        stallReported = true;

    // Also when the link no longer counts as connected: a transfer may still wait.
    device->requestCancel();
}

//==============================================================================
void MainComponent::runTransferJob (const TransferRequest& request)
{
    // Nothing of an earlier job decides this one's result.
    transferError = false;
    errorText = {};
    messageText = {};
    cancelReported = false;
    device->clearCancelRequest();

    const auto end = runTransfers (request);

    if (request.kind == TransferKind::pushBoth)
        suppressGlobalMessage = false;

    post ([end] (MainComponent& main) { main.transferEnded (end); });

    // A stalled keyboard is put back into the editor's mode once the job has
    // given up, here rather than on the message thread.
    if (stallReported && ! stopLoops)
        device->setDeviceMode (! playMode);
}

MainComponent::TransferEnd MainComponent::runTransfers (const TransferRequest& request)
{
    bool stopped = false;

    switch (request.kind)
    {
        case TransferKind::pushGlobal:
        case TransferKind::pushBoth:
            if (jobCancelled)
                return jobEnd (TransferKind::pushGlobal, true);

            device->sendGlobal (globalBytes (*request.image), 0);

            if (request.kind == TransferKind::pushGlobal || cancelReported || transferError)
                return jobEnd (TransferKind::pushGlobal, false);

            sendMultiOf (*request.image, request.current, true, stopped);
            return jobEnd (TransferKind::pushBoth, stopped);

        case TransferKind::pushMultis:
            if (request.allMultis)
            {
                // Every multi, the factory multis included.
                for (int i = 0; i < allMultisCount && sendMultiOf (*request.image, i, i == request.current, stopped); ++i)
                {}
            }
            else if (request.sendFactoryMulti || request.current >= MultiBank::factoryMultis)
            {
                sendMultiOf (*request.image, request.current, true, stopped);
            }
            else
            {
                errorText = Text::factoryMulti;
            }

            return jobEnd (TransferKind::pushMultis, stopped);

        case TransferKind::popGlobal:
            if (jobCancelled)
                return jobEnd (TransferKind::popGlobal, true);

            device->receiveGlobal();
            return jobEnd (TransferKind::popGlobal, false);

        case TransferKind::popMultis:
            if (request.allMultis)
            {
                for (int i = 0; i < allMultisCount && receiveMultiInto (i, i == request.current, stopped); ++i)
                {}
            }
            else
            {
                receiveMultiInto (request.current, true, stopped);
            }

            return jobEnd (TransferKind::popMultis, stopped);
    }

    return jobEnd (request.kind, true);
}

bool MainComponent::sendMultiOf (const SettingsImage& image, int index, bool current, bool& stoppedByCancel)
{
    return transferMulti (stoppedByCancel, [&]
    {
        multiBeingSent = index;
        device->sendMulti (multiBytes (multiAt (image.bank, index)), index, current);
    });
}

bool MainComponent::receiveMultiInto (int index, bool current, bool& stoppedByCancel)
{
    return transferMulti (stoppedByCancel, [&]
    {
        multiBeingReceived = index;
        device->receiveMulti (index, current);
    });
}

bool MainComponent::transferMulti (bool& stoppedByCancel, const std::function<void()>& transfer)
{
    if (jobCancelled)
    {
        stoppedByCancel = true;
        return false;
    }

    if (! device->isConnected())
    {
        transferError = true;
        return false;
    }

    transfer();
    return ! cancelReported && ! transferError;
}

MainComponent::TransferEnd MainComponent::jobEnd (TransferKind kind, bool stoppedByCancel) const
{
    TransferEnd end;
    end.kind = kind;

    if (cancelReported || stoppedByCancel)
    {
        end.cancelled = true;
        end.message = cancelReported ? messageText : juce::String (LinkText::cancelled);
        return end;
    }

    switch (kind)
    {
        case TransferKind::pushGlobal:
            end.message = messageText;
            break;

        case TransferKind::popGlobal:
            end.message = messageText;
            end.received = ! transferError;
            break;

        case TransferKind::pushMultis:
        case TransferKind::pushBoth:
            end.message = transferError ? juce::String (Text::multiSendFailed)
                        : errorText.contains ("factory") ? errorText
                        : juce::String (Text::multiSent);
            break;

        case TransferKind::popMultis:
            end.message = transferError ? Text::multiReceiveFailed : Text::multiReceived;
            end.received = ! transferError;
            break;
    }

    return end;
}

//==============================================================================
void MainComponent::pop_CallBack (const uint8_t* data, const juce::String& status)
{
    errorText = status;

    if (status != LinkText::ok || data == nullptr)
    {
        transferError = true;
    }
    else
    {
        // Stored on the message thread, from a copy, only when it is whole.
        auto receivedMulti = std::make_shared<MultiBlock>();
        std::memcpy (receivedMulti.get(), data, MultiBlock::size);

        if (! isWholeMulti (*receivedMulti))
        {
            transferError = true;
        }
        else
        {
            post ([receivedMulti, index = multiBeingReceived.load()] (MainComponent& main)
            {
                if (storeReceivedMulti (main.currentImage->bank, *receivedMulti, index))
                    main.countTransferredMulti (main.receivedCount);
            });
        }
    }

    device->clearPackages();
}

void MainComponent::push_CallBack (const juce::String& status)
{
    errorText = status;

    if (status != LinkText::ok)
        transferError = true;

    device->clearPackages();
    post ([] (MainComponent& main) { main.countTransferredMulti (main.sentCount); });
}

void MainComponent::global_pop_finished_CallBack (const uint8_t* data, const juce::String& status)
{
    if (status != LinkText::ok || data == nullptr)
    {
        messageText = status;
        transferError = true;
        return;
    }

    // The part of the global block that travels, as received.
    std::array<uint8_t, GlobalBlock::transmitted> received {};
    std::memcpy (received.data(), data, received.size());

    post ([received] (MainComponent& main)
    {
        std::memcpy (main.currentImage->global.bytes, received.data(), received.size());
    });

    messageText = Text::globalReceived;
}

void MainComponent::global_push_finished_CallBack (const juce::String& status)
{
    if (status != LinkText::ok)
    {
        messageText = status;
        transferError = true;
    }
    else if (suppressGlobalMessage.exchange (false))
    {
        messageText = {};
    }
    else
    {
        messageText = Text::globalSent;
    }
}

void MainComponent::cancel_CallBack (const juce::String& status)
{
    messageText = status;
    cancelReported = true;
}

void MainComponent::processBarUpdate (int value, bool receiving)
{
    progressValue = value;
    progressReceiving = receiving;

    // One update on its way at a time; it shows the latest value when it runs.
    if (! progressPosted.exchange (true))
        post ([] (MainComponent& main) { main.showPackageProgress(); });
}

void MainComponent::incoming_CallBack (const MessageRecord& record)
{
    if (! playMode)
        return;

    const std::lock_guard<std::mutex> guard (incomingLock);

    if (incomingOpen)
        processPlayModeData (record.bytes);
}

//==============================================================================
void MainComponent::transferEnded (const TransferEnd& end)
{
    transferRunning = false;
    finishedJob = end;

    overlays.hide();

    if (end.cancelled)
    {
        // The box stays until the next transfer replaces it.
        allowClosing (true);
        showMessageWindow (Text::info, end.message);
        return;
    }

    overlays.dropProgressBox();

    if (end.kind == TransferKind::pushMultis || end.kind == TransferKind::pushBoth)
        return push_finished_CallBack();

    if (end.kind == TransferKind::popMultis)
        return pop_finished_CallBack();

    showMessageWindow (Text::info, end.message);

    if (end.received)
        refreshVisiblePage();

    allowClosing (true);
}

void MainComponent::push_finished_CallBack()
{
    showMessageWindow (Text::info, finishedJob.message);
    allowClosing (true);
}

void MainComponent::pop_finished_CallBack()
{
    showMessageWindow (Text::info, finishedJob.message);

    if (finishedJob.received)
    {
        editPanel->setData (currentImage.get(), currentMulti);
        refreshVisiblePage();
        reloadPlayTable (0);
    }

    allowClosing (true);
}

void MainComponent::countTransferredMulti (int& counter)
{
    ++counter;

    if (auto* box = overlays.getProgressBox())
        box->setProgress (counter / static_cast<double> (multiCount (currentImage->bank)), 0.0);
}

void MainComponent::showPackageProgress()
{
    progressPosted = false;

    if (auto* shown = overlays.current(); shown != nullptr && shown->isAlwaysOnTop())
        shown->setAlwaysOnTop (false);

    auto* box = overlays.getProgressBox();

    if (box == nullptr)
        return;

    const double value = progressValue;
    box->setProgress (-1.0, progressReceiving ? value / 100.0 : value / device->getPackageCount());
}
