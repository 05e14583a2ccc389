#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/CustomComboBox.h"
#include "controls/CustomImageButton.h"
#include "controls/CustomSysButton.h"
#include "controls/ItemListHost.h"
#include "shell/platform/Dialogs.h"
#include "shell/connect/PortCandidates.h"

#include <functional>
#include <thread>

// The connect dialog: the keyboard's candidate ports in a list and "Connect",
// which connects on a worker thread and closes the dialog. A connection is
// confirmed by an alert, which stays while the keyboard changes to Edit Mode;
// a failure is told in the editor's message box. While nothing is chosen the
// list follows the candidates (its owner tells it of a change; a change that
// comes while the list is open is shown once it closes); the port connected
// when the dialog opened is chosen at once. Without candidates the dialog
// says why, in place of the list, and "Connect" is disabled.
// Message thread, but for the connect outlet, which runs on its worker.
class ConnectComponent : public juce::Component,
                         public ItemListHost,
                         private juce::ComponentListener
{
public:
    static constexpr int width = 400;
    static constexpr int height = 170;

    using Reason = std::function<juce::String()>;

    // What the dialog asks of its owner.
    struct Outlets
    {
        // Connects to that output port, on the dialog's worker thread; true
        // when the link is up afterwards.
        std::function<bool (int outputIndex)> connectDevice;
        // The message box over the editor, on the message thread.
        std::function<void (const juce::String& title, const juce::String& message)> showMessageWindow;
    };

    // The source and what the outlets reach must outlive the dialog. The
    // reason is asked whenever the candidates run out.
    ConnectComponent (const PortCandidateList* source, Outlets outlets, const juce::String& connectedIdentifier,
                      Dialogs& alerts, Reason whyEmpty);

    // Waits for a connect still under way.
    ~ConnectComponent() override;

    // The source's candidates changed.
    void candidatesChanged();

    void paint (juce::Graphics& g) override;
    void resized() override;
    // Return presses "Connect"; Escape closes the open list, else the dialog.
    bool keyPressed (const juce::KeyPress& key) override;

    CustomComboBox& getDeviceBox() noexcept              { return deviceBox; }
    CustomImageButton& getConnectButton() noexcept       { return connectButton; }
    CustomSysButton& getCloseButton() noexcept           { return dialogCloseButton; }
    // Shown in place of the list while there is no candidate; else empty.
    const juce::String& getEmptyListText() const noexcept { return emptyText; }

private:
    // The open list closed.
    void componentVisibilityChanged (juce::Component& list) override;
    void copyCandidates();
    void connectPressed();
    void connectFinished (bool connected);
    void closeOverlay();
    void showEmpty (bool empty);

    CustomSysButton dialogCloseButton { true };
    const juce::String connectedId;
    const PortCandidateList* source;
    CustomComboBox deviceBox;
    CustomImageButton connectButton { 0 };
    const Outlets outlets;

    Dialogs& dialogs;
    Reason whyEmpty;
    juce::String emptyText;
    bool following = true;                                  // until the dialog closes
    juce::Component::SafePointer<juce::Component> openList;  // watched until it closes
    bool connecting = false;
    std::thread worker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConnectComponent)
};
