#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "device/BusyClaim.h"
#include "device/LinkPorts.h"
#include "device/ModeCommand.h"
#include "shell/overlay/OverlayHost.h"
#include "shell/platform/Dialogs.h"
#include "shell/platform/WhileAlive.h"
#include "shell/transfer/TransferControl.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

// Moves the keyboard and the window between Edit Mode and Play Mode: offers
// to send the edited settings first, waits for the running transfer, sends
// the mode command on a thread of its own and has the owner switch the
// panels, buttons and surface. One change at a time; one asked for
// meanwhile follows. It uses the owner's link (its mode command, ports and
// claim), dialogs, overlays and transfers, which outlive it. Message thread only; its thread only waits,
// sends the command and posts the next step.
class ModeSwitch
{
public:
    struct Outlets
    {
        std::function<bool()> isPlayMode;
        std::function<void (bool play)> setPlayMode;
        // The play table from the current multi's zones, before Play Mode.
        std::function<void()> loadPlayTable;
        std::function<void()> clearSelection;
        // The keyboard's current multi, as its answer to "EDIT" named it.
        std::function<void (int multi)> adoptMulti;
        // The panels, buttons and keyboard of the mode now set; resetSurface
        // puts the surface back to 0 in Edit Mode.
        std::function<void (bool resetSurface)> showMode;
        std::function<void (bool interactive)> setSurfaceInteractive;
    };

    ModeSwitch (ModeCommand& command, LinkPorts& ports, const BusyClaim& claim, Dialogs& dialogs, OverlayHost& overlays,
                TransferControl& transfers, int longestTransferWaitMs);
    // Ends the thread; see stop().
    ~ModeSwitch();

    void change (bool toPlay);

    bool isRunning() const noexcept         { return running; }
    // Changes that have come to their end, for whoever waits for one.
    int getChangesEnded() const noexcept    { return changesEnded; }

    // Shut-down: the thread's waits end and it has ended when this returns; a
    // command waiting for the keyboard's answer ends once the link is down.
    void stop();

    Outlets outlets;

private:
    using Clock = std::chrono::steady_clock;

    void asked (bool toPlay);
    void sendSettingsBeforePlay (Clock::time_point giveUpAt);
    void changeAfterTransfer (bool toPlay);
    void afterWait (bool toPlay);
    void runCommand (bool toPlay);
    void switchPanels (int reportedMulti);
    void end();
    void closeWaitBox();
    void holdClosing();
    void startThread (std::function<void()> work);

    template <typename Work>
    void post (Work work) const                 { postWhileAlive (self, std::move (work)); }

    ModeCommand& command;
    LinkPorts& ports;
    const BusyClaim& claim;
    Dialogs& dialogs;
    OverlayHost& overlays;
    TransferControl& transfers;
    const std::chrono::milliseconds longestWait;

    bool running = false;
    std::optional<bool> afterThis;               // asked for while one ran
    int changesEnded = 0;
    const MyWindow* waitOverlay = nullptr;       // the wait box's, while it shows

    std::atomic<bool> stopping { false };
    std::atomic<bool> commandRunning { false };

    JUCE_DECLARE_WEAK_REFERENCEABLE (ModeSwitch)
    // Made here, on the message thread, and copied by the thread that posts.
    const juce::WeakReference<ModeSwitch> self { this };

    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (ModeSwitch)
};
