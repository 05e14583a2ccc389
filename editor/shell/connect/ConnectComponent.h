#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/CustomComboBox.h"
#include "controls/CustomImageButton.h"
#include "controls/CustomSysButton.h"
#include "controls/ItemListHost.h"
#include "shell/platform/Dialogs.h"
#include "shell/connect/PortCandidates.h"
#include "shell/ShellTimings.h"
#include "shell/mainCallback.h"

#include <thread>

// The connect dialog: the keyboard's candidate ports in a list and "Connect",
// which connects on a worker thread and confirms with an alert. While nothing
// is chosen the list follows the candidates; the port connected when the
// dialog opened is chosen at once.
class ConnectComponent : public juce::Component,
                         public ItemListHost,
                         private juce::Timer
{
public:
    static constexpr int width = 400;
    static constexpr int height = 170;

    // The source and the connector must outlive the dialog.
    ConnectComponent (const PortCandidateList* source, mainCallback* connector, const juce::String& connectedIdentifier,
                      Dialogs& alerts, int tickMs = ShellTimings{}.connectDialogTickMs);

    // Waits for a connect still under way.
    ~ConnectComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    // Return presses "Connect"; Escape closes the open list, else the dialog.
    bool keyPressed (const juce::KeyPress& key) override;

    CustomComboBox& getDeviceBox() noexcept              { return deviceBox; }
    CustomImageButton& getConnectButton() noexcept       { return connectButton; }
    CustomSysButton& getCloseButton() noexcept           { return dialogCloseButton; }

private:
    void timerCallback() override;
    void copyCandidates();
    void connectPressed();
    void connectFinished (bool connected);
    void closeOverlay();

    CustomSysButton dialogCloseButton { true };
    const juce::String connectedId;
    const PortCandidateList* source;
    CustomComboBox deviceBox;
    CustomImageButton connectButton { 0 };
    mainCallback* connector;

    Dialogs& dialogs;
    std::thread worker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConnectComponent)
};
