#include "shell/connect/ConnectComponent.h"

#include "controls/CustomComboBoxItemList.h"
#include "resources/EmbeddedResources.h"
#include "shell/overlay/BoxTitles.h"
#include "shell/overlay/MyWindow.h"

namespace
{
    namespace Text
    {
        const char* const connect = "Connect";
        const char* const waiting = "Waiting";
        using BoxTitle::info;
        const char* const connected = "Device is connected.";
        const char* const failed = "Connection failed.";
    }
}

ConnectComponent::ConnectComponent (const PortCandidateList* candidates, mainCallback* connectTo,
                                    const juce::String& connectedIdentifier, Dialogs& alerts, int tickMs)
    : connectedId (connectedIdentifier), source (candidates), connector (connectTo), dialogs (alerts)
{
    setSize (width, height);

    connectButton.setText (Text::connect);
    connectButton.setImages (juce::ImageCache::getFromMemory (BinaryData::buttonon_png, BinaryData::buttonon_pngSize), {});
    connectButton.dimText = false;
    connectButton.setTextColour (juce::Colours::white);
    connectButton.onDown = [this] { connectPressed(); };
    addAndMakeVisible (connectButton);
    addAndMakeVisible (deviceBox);

    dialogCloseButton.onHover = [this] (bool hovered)
    {
        dialogCloseButton.showSymbol = hovered;
        dialogCloseButton.repaint();
    };
    dialogCloseButton.onClick = [this] { closeOverlay(); };
    addAndMakeVisible (dialogCloseButton);

    setWantsKeyboardFocus (true);
    copyCandidates();
    startTimer (tickMs);
}

bool ConnectComponent::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        connectPressed();
        return true;
    }

    if (! key.isKeyCode (juce::KeyPress::escapeKey))
        return false;

    if (deviceBox.isListShown())
        deviceBox.closeItemList();
    else
        closeOverlay();

    return true;
}

ConnectComponent::~ConnectComponent()
{
    stopTimer();

    // The worker only posts its result, and only to a dialog that still exists.
    if (worker.joinable())
        worker.join();
}

void ConnectComponent::paint (juce::Graphics& g)
{
    g.drawImage (juce::ImageCache::getFromMemory (BinaryData::WindowBackground_png, BinaryData::WindowBackground_pngSize),
                 getLocalBounds().toFloat());

    g.setColour (juce::Colours::white);
    g.drawText ("Devices:", 20, getHeight() / 2 - 26, 80, 30, juce::Justification::centred, false);
}

void ConnectComponent::resized()
{
    deviceBox.setBounds (100, getHeight() / 2 - 26, 260, 30);
    connectButton.setBounds (getWidth() / 2 - 50, getHeight() / 2 + 24, 100, 30);
    dialogCloseButton.setBounds (16, 10, 14, 14);
}

void ConnectComponent::timerCallback()
{
    copyCandidates();
}

void ConnectComponent::copyCandidates()
{
    if (deviceBox.isListShown() || deviceBox.getSelectedItemIndex() >= 0 || source == nullptr)
        return;

    deviceBox.clear (juce::sendNotificationAsync);
    int connectedIndex = -1;

    for (const auto& candidate : *source)
    {
        // The connected port by its identifier: several ports may show the same name.
        if (connectedId.isNotEmpty() && candidate.identifier == connectedId)
            connectedIndex = deviceBox.getNumItems();

        deviceBox.addItem (candidate.text, candidate.id);
    }

    deviceBox.setSelectedItemIndex (connectedIndex, juce::sendNotificationAsync);
}

void ConnectComponent::connectPressed()
{
    if (! connectButton.isEnabled() || connector == nullptr)
        return;

    connectButton.setText (Text::waiting);
    connectButton.setEnabled (false);

    // The previous worker posted its result before the button came back.
    if (worker.joinable())
        worker.join();

    const auto outputIndex = deviceBox.getSelectedId() - 1;
    const juce::Component::SafePointer<ConnectComponent> self (this);

    worker = std::thread ([connectTo = connector, outputIndex, self]
    {
        const bool connected = connectTo->connectDevice (outputIndex);

        juce::MessageManager::callAsync ([self, connected]
        {
            if (auto* dialog = self.getComponent())
                dialog->connectFinished (connected);
        });
    });
}

void ConnectComponent::connectFinished (bool connected)
{
    dialogs.showAlert (Text::info, connected ? Text::connected : Text::failed);
    connectButton.setText (Text::connect);
    connectButton.setEnabled (true);

    if (connected)
        closeOverlay();
}

void ConnectComponent::closeOverlay()
{
    // A closed dialog stays allocated until the next one: it looks at the
    // candidates no more.
    stopTimer();

    // The box's list lies on the main component, outside the overlay.
    deviceBox.closeItemList();

    if (auto* overlay = dynamic_cast<MyWindow*> (getParentComponent()))
        if (auto close = overlay->closeCallback)
            close();
}
