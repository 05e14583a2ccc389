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
        const char* const devices = "Devices:";
    }

    // The reason's text, where the label and the list are otherwise.
    constexpr int reasonInset = 24;
}

ConnectComponent::ConnectComponent (const PortCandidateList* candidates, Outlets owner,
                                    const juce::String& connectedIdentifier, Dialogs& alerts, Reason reason)
    : connectedId (connectedIdentifier), source (candidates), outlets (std::move (owner)), dialogs (alerts),
      whyEmpty (std::move (reason))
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
    if (openList != nullptr)
        openList->removeComponentListener (this);

    // The worker only posts its result, and only to a dialog that still exists.
    if (worker.joinable())
        worker.join();
}

void ConnectComponent::paint (juce::Graphics& g)
{
    g.drawImage (juce::ImageCache::getFromMemory (BinaryData::WindowBackground_png, BinaryData::WindowBackground_pngSize),
                 getLocalBounds().toFloat());

    g.setColour (juce::Colours::white);

    if (emptyText.isNotEmpty())
    {
        g.setFont (13.0f);
        g.drawFittedText (emptyText, reasonInset, 30, getWidth() - 2 * reasonInset, getHeight() / 2 + 24 - 36,
                          juce::Justification::centred, 5, 1.0f);
        return;
    }

    g.drawText (Text::devices, 20, getHeight() / 2 - 26, 80, 30, juce::Justification::centred, false);
}

void ConnectComponent::resized()
{
    deviceBox.setBounds (100, getHeight() / 2 - 26, 260, 30);
    connectButton.setBounds (getWidth() / 2 - 50, getHeight() / 2 + 24, 100, 30);
    dialogCloseButton.setBounds (16, 10, 14, 14);
}

void ConnectComponent::candidatesChanged()
{
    if (! following)
        return;

    if (auto* list = deviceBox.getItemList(); list != nullptr && deviceBox.isListShown())
    {
        openList = list;
        list->addComponentListener (this);
        return;
    }

    copyCandidates();
}

void ConnectComponent::componentVisibilityChanged (juce::Component& list)
{
    if (list.isVisible())
        return;

    list.removeComponentListener (this);
    openList = nullptr;

    if (following)
        copyCandidates();
}

void ConnectComponent::copyCandidates()
{
    if (deviceBox.isListShown() || deviceBox.getSelectedItemIndex() >= 0 || source == nullptr)
        return;

    showEmpty (source->empty());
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

void ConnectComponent::showEmpty (bool empty)
{
    // Nothing to connect to: only the red dot and Escape lead out.
    if (! connecting)
        connectButton.setEnabled (! empty);

    // Asked again only when the candidates run out, not at every tick.
    if (empty == emptyText.isNotEmpty())
        return;

    emptyText = empty && whyEmpty != nullptr ? whyEmpty() : juce::String();
    deviceBox.setVisible (emptyText.isEmpty());
    repaint();
}

void ConnectComponent::connectPressed()
{
    if (! connectButton.isEnabled() || outlets.connectDevice == nullptr)
        return;

    connecting = true;

    connectButton.setText (Text::waiting);
    connectButton.setEnabled (false);

    // The previous worker posted its result before the button came back.
    if (worker.joinable())
        worker.join();

    const auto outputIndex = deviceBox.getSelectedId() - 1;
    const juce::Component::SafePointer<ConnectComponent> self (this);

    worker = std::thread ([connectDevice = outlets.connectDevice, outputIndex, self]
    {
        const bool connected = connectDevice (outputIndex);

        juce::MessageManager::callAsync ([self, connected]
        {
            if (auto* dialog = self.getComponent())
                dialog->connectFinished (connected);
        });
    });
}

void ConnectComponent::connectFinished (bool connected)
{
    connecting = false;
    connectButton.setText (Text::connect);
    connectButton.setEnabled (source == nullptr || ! source->empty());

    // Either way the dialog goes: closing the failure's box leads back to the
    // editor, and Device > Connect to another try. The change to Edit Mode
    // that follows a connection shows its wait box in the editor's overlay,
    // which would replace a message box there: the confirmation is an alert.
    closeOverlay();

    if (connected)
        dialogs.showAlert (Text::info, Text::connected);
    else if (outlets.showMessageWindow != nullptr)
        outlets.showMessageWindow (Text::info, Text::failed);
}

void ConnectComponent::closeOverlay()
{
    // A closed dialog stays allocated until the next one: it follows the
    // candidates no more.
    following = false;

    // The box's list lies on the main component, outside the overlay.
    deviceBox.closeItemList();

    if (auto* overlay = dynamic_cast<MyWindow*> (getParentComponent()))
        if (auto close = overlay->closeCallback)
            close();
}
