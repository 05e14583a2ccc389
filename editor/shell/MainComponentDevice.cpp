// The Device menu, the keyboard's candidate ports and the connect dialog.
#include "shell/MainComponent.h"

#include "device/LinkTexts.h"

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
        main.surface.startSender();
        main.ModeChange (false);
    });
}

bool MainComponent::enableMouseClicks()
{
    setInterceptsMouseClicks (true, true);
    return false;
}
