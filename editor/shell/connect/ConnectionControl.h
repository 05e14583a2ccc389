#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "device/LinkPorts.h"
#include "shell/connect/ConnectComponent.h"
#include "shell/connect/PortCandidates.h"
#include "shell/overlay/MyWindow.h"
#include "shell/platform/Dialogs.h"

#include <memory>

// The keyboard's candidate ports, read from the link's outputs whenever the
// link reports that its port lists changed, and the connect dialog in an
// overlay of its own, which lists them and connects through the outlets. It
// reads the owner's link ports, which outlive it. Message thread only; the
// dialog's worker thread calls only the connect outlet.
class ConnectionControl final : private juce::ChangeListener
{
public:
    // The sequencer's device is looked at when there is no candidate to list.
    ConnectionControl (LinkPorts& ports, Dialogs& dialogs, juce::File sequencerDevice);
    // Waits for a connect still under way.
    ~ConnectionControl() override;

    // For shut-down: the candidates are read no more, and the dialog goes,
    // once its connect has ended.
    void stop();

    // A fresh dialog over the window, the connected port chosen.
    void showDialog (juce::Component& window);

    // Handed to every dialog; set by the owner.
    ConnectComponent::Outlets outlets;

    const PortCandidateList& getPortList() const noexcept   { return portList; }
    ConnectComponent* getDialog() const noexcept             { return dialog.get(); }
    MyWindow* getOverlay() const noexcept                    { return overlay.get(); }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override     { readCandidates(); }
    // The candidates from the link's outputs now; the dialog follows a change.
    void readCandidates();

    LinkPorts& ports;
    Dialogs& dialogs;
    const juce::File sequencer;
    bool stopped = false;

    PortCandidateList portList;
    std::unique_ptr<ConnectComponent> dialog;
    std::unique_ptr<MyWindow> overlay;

    JUCE_DECLARE_NON_COPYABLE (ConnectionControl)
};
