#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "device/QZ61ADevice.h"
#include "shell/connect/ConnectComponent.h"
#include "shell/connect/PortCandidates.h"
#include "shell/overlay/MyWindow.h"
#include "shell/platform/Dialogs.h"

#include <memory>

// The keyboard's candidate ports, refreshed from the link's outputs, and the
// connect dialog in an overlay of its own, which lists them and connects
// through the outlets. It reads the owner's link, which outlives it.
// Message thread only; the dialog's worker thread calls only the connect outlet.
class ConnectionControl
{
public:
    // The sequencer's device is looked at when there is no candidate to list.
    ConnectionControl (QZ61ADevice& device, Dialogs& dialogs, juce::File sequencerDevice, int dialogTickMs);
    // Waits for a connect still under way.
    ~ConnectionControl();

    // The candidates again, unless refreshing has stopped or the link is sending.
    void refreshPortList();
    // For shut-down: no more refreshing, and the dialog goes, once its connect has ended.
    void stop();

    // A fresh dialog over the window, the connected port chosen.
    void showDialog (juce::Component& window);

    // Handed to every dialog; set by the owner.
    ConnectComponent::Outlets outlets;

    const PortCandidateList& getPortList() const noexcept   { return portList; }
    ConnectComponent* getDialog() const noexcept             { return dialog.get(); }
    MyWindow* getOverlay() const noexcept                    { return overlay.get(); }

private:
    QZ61ADevice& device;
    Dialogs& dialogs;
    const juce::File sequencer;
    const int tickMs;
    bool stopped = false;

    PortCandidateList portList;
    std::unique_ptr<ConnectComponent> dialog;
    std::unique_ptr<MyWindow> overlay;

    JUCE_DECLARE_NON_COPYABLE (ConnectionControl)
};
