#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "shell/overlay/OverlayHost.h"
#include "shell/platform/WhileAlive.h"
#include "shell/platform/Dialogs.h"
#include "shell/transfer/DeviceMenu.h"
#include "shell/transfer/TransferJob.h"
#include "shell/transfer/TransferJobWatch.h"
#include "shell/transfer/TransferLink.h"

#include <atomic>
#include <functional>
#include <memory>

// The transfers with the keyboard as the user starts them: the Device menu,
// the three starts, one job at a time on the transfer pool, the progress
// box, the end's message, and what arrived stored into the owner's image.
// It uses the owner's link and image, which outlive it, and shows its boxes
// through the overlay host. Starts, the menu and the ends run on the message
// thread; the job runs on the pool's thread and posts what arrives.
class TransferControl
{
public:
    struct Outlets
    {
        std::function<int()> currentMulti;          // of the visible panel
        std::function<bool()> isPlayMode;
        std::function<void()> saveWorkingCopy;
        std::function<void()> showConnectDialog;
        // Settings arrived and were stored: multis, else the global block.
        std::function<void (bool multis)> settingsArrived;
        // Bytes from the keyboard were stored into the image (a multi, or the
        // global block), also in a transfer that then fails or is cancelled.
        std::function<void()> imageReceived;
    };

    TransferControl (TransferLink link, SettingsImage& current, OverlayHost& overlays, Dialogs& dialogs,
                     bool sendFactoryMulti);
    ~TransferControl();

    void openDeviceMenu (juce::Component& button);

    // Each refuses, showing nothing, while a transfer or another exchange runs.
    // The global block (global), the current multi (count 1) or all multis (count 128).
    void pushData (bool global, int count);
    void popData (bool global, int count);
    // The global block, then the current multi; true when the job was queued.
    bool pushGlobalandcurrentMulti();

    bool isRunning() const noexcept                 { return running; }
    bool isRefused() const;
    TransferJobWatch& getJobWatch() noexcept        { return jobWatch; }

    // Shut-down: the running job is cancelled and has ended when this returns;
    // a job the cancel cannot reach within 100 ms is ended by breaking the link.
    void stop();

    // The end of a job of multis, shown on the message thread.
    void showMultisSent();
    void showMultisReceived();

    Outlets outlets;

private:
    void runDeviceAction (DeviceMenu::Action action);
    bool portsListed() const;
    void showProgress (const juce::String& title);
    TransferRequest requestFor (TransferKind kind) const;
    void queue (TransferRequest request);
    void finishedByUser (bool stalled);
    TransferJob::Outlets jobOutlets();

    // On the message thread.
    void jobEnded (const TransferEnd& end);
    void countTransferredMulti (int& counter);
    void showPackageProgress();
    void tellImageReceived();

    template <typename Work>
    void post (Work work) const                 { postWhileAlive (self, std::move (work)); }

    const TransferLink link;
    SettingsImage& current;
    OverlayHost& overlays;
    Dialogs& dialogs;
    const bool sendFactoryMulti;

    // On the message thread.
    bool running = false;
    int transferCount = 1;
    int sentCount = 0, receivedCount = 0;
    TransferEnd finishedJob;
    std::shared_ptr<TransferJob> job;

    std::atomic<int> progressValue { 0 };
    std::atomic<bool> progressReceiving { false };
    std::atomic<bool> progressPosted { false };

    TransferJobWatch jobWatch;

    JUCE_DECLARE_WEAK_REFERENCEABLE (TransferControl)
    // Made here, on the message thread, and copied by every thread that posts.
    const juce::WeakReference<TransferControl> self { this };

    // Runs one transfer job at a time; last, so that it ends first.
    juce::ThreadPool pool { 1 };

    JUCE_DECLARE_NON_COPYABLE (TransferControl)
};
