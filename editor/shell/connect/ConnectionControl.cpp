/*
 * Keeps the keyboard's candidate ports in step with the link's outputs and shows the connect
 * dialog over a window. The constructor reads the candidates once, and each change the link
 * broadcasts reads them again. A new list reaches the open dialog only when it differs. showDialog
 * makes a new dialog and overlay each time and hands the dialog a pointer to this same list, so
 * the dialog sees later reads.
 */
#include "shell/connect/ConnectionControl.h"

#include "shell/connect/EmptyListReason.h"

ConnectionControl::ConnectionControl (LinkPorts& linkPorts, Dialogs& shownDialogs, juce::File sequencerDevice)
    : ports (linkPorts), dialogs (shownDialogs), sequencer (std::move (sequencerDevice))
{
    // Read before listening, so the first dialog has candidates even if the link never reports a
    // change.
    readCandidates();
    ports.addChangeListener (this);
}

ConnectionControl::~ConnectionControl()
{
    stop();
}

void ConnectionControl::stop()
{
    // Set before the listener is removed, so a change that is still delivered reads nothing.
    stopped = true;
    ports.removeChangeListener (this);
    dialog.reset();
}

void ConnectionControl::readCandidates()
{
    if (stopped)
        return;

    const auto outputCount = ports.outputCount();
    juce::Array<juce::MidiDeviceInfo> outputs;

    for (int i = 0; i < outputCount; ++i)
    {
        const auto entry = ports.portEntry (i, false);

        // A missing entry ends the read, so outputs past it are not listed.
        if (entry == nullptr)
            break;

        outputs.add (entry->portInfo);
    }

    // No outputs left: no candidates either.
    auto candidates = keyboardPortCandidates (outputs);

    // An unchanged list tells the dialog nothing, so its choice and its open list stay as they
    // are.
    if (candidates == portList)
        return;

    portList = std::move (candidates);

    if (dialog != nullptr)
        dialog->candidatesChanged();
}

void ConnectionControl::showDialog (juce::Component& window)
{
    // The old dialog first waits for a connect of its own still under way.
    dialog.reset();

    // The connected port is found again by its identifier.
    const auto connectedId = ports.getOutIndex() >= 0 ? ports.getConnectedOutputId() : juce::String();

    const auto whyEmpty = [sequencerDevice = sequencer] { return emptyListReason (checkSequencer (sequencerDevice), sequencerDevice); };
    dialog = std::make_unique<ConnectComponent> (&portList, outlets, connectedId, dialogs, whyEmpty);
    overlay = std::make_unique<MyWindow>();

    overlay->setVisible (true);
    // Closing only takes the overlay out of the window. The overlay and its dialog stay allocated
    // until the next showDialog or stop.
    overlay->closeCallback = [this, &window] { window.removeChildComponent (overlay.get()); };

    dialog->setBounds (440, 270, ConnectComponent::width, ConnectComponent::height);
    overlay->setBounds (window.getLocalBounds());
    overlay->addAndMakeVisible (*dialog);
    window.addAndMakeVisible (*overlay);
    overlay->focusOn (*dialog);
}
