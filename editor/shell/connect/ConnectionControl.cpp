#include "shell/connect/ConnectionControl.h"

#include "shell/connect/EmptyListReason.h"

ConnectionControl::ConnectionControl (QZ61ADevice& link, Dialogs& shownDialogs, juce::File sequencerDevice, int dialogTickMs)
    : device (link), dialogs (shownDialogs), sequencer (std::move (sequencerDevice)), tickMs (dialogTickMs)
{
}

ConnectionControl::~ConnectionControl()
{
    stop();
}

void ConnectionControl::stop()
{
    stopped = true;
    dialog.reset();
}

void ConnectionControl::refreshPortList()
{
    if (stopped || device.isSendingBusy())
        return;

    const auto outputCount = device.outputCount();
    juce::Array<juce::MidiDeviceInfo> outputs;

    for (int i = 0; i < outputCount; ++i)
    {
        const auto entry = device.portEntry (i, false);

        if (entry == nullptr)
            break;

        outputs.add (entry->portInfo);
    }

    // No outputs left: no candidates either.
    portList = keyboardPortCandidates (outputs);
}

void ConnectionControl::showDialog (juce::Component& window)
{
    // The old dialog first waits for a connect of its own still under way.
    dialog.reset();

    // The connected port is found again by its identifier.
    const auto connectedId = device.getOutIndex() >= 0 ? device.getConnectedOutputId() : juce::String();

    const auto whyEmpty = [sequencerDevice = sequencer] { return emptyListReason (checkSequencer (sequencerDevice), sequencerDevice); };
    dialog = std::make_unique<ConnectComponent> (&portList, outlets, connectedId, dialogs, whyEmpty, tickMs);
    overlay = std::make_unique<MyWindow>();

    overlay->setVisible (true);
    overlay->closeCallback = [this, &window] { window.removeChildComponent (overlay.get()); };

    dialog->setBounds (440, 270, ConnectComponent::width, ConnectComponent::height);
    overlay->setBounds (window.getLocalBounds());
    overlay->addAndMakeVisible (*dialog);
    window.addAndMakeVisible (*overlay);
    overlay->focusOn (*dialog);
}
