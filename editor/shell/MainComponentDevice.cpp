// The Device menu, the keyboard's candidate ports and the connect dialog.
#include "shell/MainComponent.h"

#include "device/LinkTexts.h"
#include "shell/connect/ConnectComponent.h"
#include "shell/transfer/DeviceMenu.h"
#include "shell/overlay/MyWindow.h"

void MainComponent::openDeviceMenu (juce::Component& button)
{
    if (device->isSendingBusy())
    {
        showMessageWindow (LinkText::warningTitle, LinkText::restart);
        return;
    }

    const auto items = DeviceMenu::items (device->isConnected(), playMode);
    const auto itemCount = static_cast<int> (items.size());

    platform.dialogs->showItemMenu (items, button, whileAlive ([itemCount] (MainComponent& main, int index)
    {
        if (const auto action = DeviceMenu::actionAt (index, itemCount))
            main.runDeviceAction (*action);
    }));
}

void MainComponent::runDeviceAction (DeviceMenu::Action action)
{
    const auto allMultis = multiCount (currentImage->bank);

    switch (action)
    {
        case DeviceMenu::Action::connect:              showDeviceChoiceWindow(); break;
        case DeviceMenu::Action::receiveGlobal:        popData (true, 1); break;
        case DeviceMenu::Action::sendGlobal:           pushData (true, 1); break;
        case DeviceMenu::Action::receiveCurrentMulti:  popData (false, 1); break;
        case DeviceMenu::Action::sendCurrentMulti:     pushData (false, 1); break;
        case DeviceMenu::Action::receiveAllMultis:     popData (false, allMultis); break;
        case DeviceMenu::Action::sendAllMultis:        pushData (false, allMultis); break;
    }
}

//==============================================================================
void MainComponent::timerCallback()
{
    refreshPortList();
}

void MainComponent::refreshPortList()
{
    if (stopLoops || device == nullptr || device->isSendingBusy())
        return;

    const auto outputCount = device->outputCount();
    juce::Array<juce::MidiDeviceInfo> outputs;

    for (int i = 0; i < outputCount; ++i)
    {
        const auto entry = device->portEntry (i, false);

        if (entry == nullptr)
            break;

        outputs.add (entry->portInfo);
    }

    // No outputs left: no candidates either.
    portList = keyboardPortCandidates (outputs);
}

void MainComponent::showDeviceChoiceWindow()
{
    // The old dialog first waits for a connect of its own still under way.
    connectDialog.reset();

    // The connected port is found again by its identifier.
    const auto connectedId = device->getOutIndex() >= 0 ? device->getConnectedOutputId() : juce::String();

    connectDialog = std::make_unique<ConnectComponent> (&portList, this, connectedId, *platform.dialogs,
                                                        platform.timings.connectDialogTickMs);
    connectOverlay = std::make_unique<MyWindow>();

    connectOverlay->setVisible (true);
    connectOverlay->closeCallback = [this] { removeChildComponent (connectOverlay.get()); };

    connectDialog->setBounds (440, 270, ConnectComponent::width, ConnectComponent::height);
    connectOverlay->setBounds (getLocalBounds());
    connectOverlay->addAndMakeVisible (*connectDialog);
    addAndMakeVisible (*connectOverlay);
    connectOverlay->focusOn (*connectDialog);
}

bool MainComponent::connectDevice (int outputIndex)
{
    device->connectOutput (outputIndex);

    const bool connected = device->isConnected();

    if (connected)
        deviceConnected();

    return connected;
}

void MainComponent::deviceConnected()
{
    // The keyboard and the window come into Edit Mode, and the surface's
    // sender runs while the link stays up.
    post ([] (MainComponent& main)
    {
        main.startPlaySender();
        main.ModeChange (false);
    });
}

void MainComponent::startPlaySender()
{
    if (! stopLoops)
        playSender->start();
}

bool MainComponent::enableMouseClicks()
{
    setInterceptsMouseClicks (true, true);
    return false;
}
