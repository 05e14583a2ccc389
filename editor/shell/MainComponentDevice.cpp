// The Device menu, the keyboard's candidate ports and the connect dialog.
#include "shell/MainComponent.h"

#include "device/LinkTexts.h"
#include "shell/transfer/DeviceMenu.h"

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
    if (! stopLoops)
        connection.refreshPortList();
}

void MainComponent::showDeviceChoiceWindow()
{
    connection.showDialog (*this, *this);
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
