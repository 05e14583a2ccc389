// The candidate port list and the connect dialog, against fake ports.
#include "KeyboardShell.h"

namespace
{
    class ConnectDialog : public KeyboardShell
    {
    protected:
        ConnectComponent& openDialog()
        {
            chooseFromDeviceMenu (0);
            EXPECT_NE (main->getConnectDialog(), nullptr);
            return *main->getConnectDialog();
        }

        bool dialogShown() const
        {
            return main->getConnectOverlay() != nullptr && main->getConnectOverlay()->getParentComponent() == main.get();
        }

        juce::StringArray listed (ConnectComponent& dialog) const
        {
            juce::StringArray items;
            auto& box = dialog.getDeviceBox();

            for (int i = 0; i < box.getNumItems(); ++i)
                items.add (box.getItemText (i) + " #" + juce::String (box.getItemId (i)));

            return items;
        }

        void press (CustomImageButton& button)
        {
            button.mouseDown (SyntheticMouse::at (button, { 5.0f, 5.0f }));
            button.mouseUp (SyntheticMouse::at (button, { 5.0f, 5.0f }));
        }

        // The results come in the editor's own message box, not the framework's alerts.
        bool boxesShown (int count, int timeoutMs = 10000)
        {
            return pumpMessagesUntil ([&] { return boxes->shown.size() >= count; }, timeoutMs);
        }

        bool portsListed (int count)
        {
            return pumpMessagesUntil ([&] { return static_cast<int> (main->getPortList().size()) == count; });
        }
    };
}

TEST_F (ConnectDialog, OpensInAnOverlayOfItsOwnListingTheCandidates)
{
    ports->addOutput ("IAC Bus 1");
    startShell();
    ASSERT_TRUE (portsListed (1));

    auto& dialog = openDialog();
    ASSERT_TRUE (dialogShown());
    EXPECT_EQ (main->getConnectOverlay()->getBounds(), juce::Rectangle<int> (0, 0, 1280, 680));
    EXPECT_EQ (dialog.getParentComponent(), main->getConnectOverlay());
    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (440, 270, 400, 170));
    EXPECT_EQ (dialog.getDeviceBox().getBounds(), juce::Rectangle<int> (100, 59, 260, 30));
    EXPECT_EQ (dialog.getConnectButton().getBounds(), juce::Rectangle<int> (150, 109, 100, 30));
    EXPECT_EQ (dialog.getConnectButton().getText(), "Connect");
    EXPECT_EQ (dialog.getCloseButton().getBounds(), juce::Rectangle<int> (16, 10, 14, 14));
    EXPECT_TRUE (ShellTesting::noBoxShown (*main));

    EXPECT_EQ (listed (dialog), juce::StringArray ("QZ61_Editor OUT #1"));
    EXPECT_EQ (dialog.getDeviceBox().getSelectedItemIndex(), -1);

    // The close button only takes the overlay away.
    dialog.getCloseButton().onClick();
    EXPECT_FALSE (dialogShown());
    EXPECT_EQ (main->getConnectDialog(), &dialog);
}

TEST_F (ConnectDialog, ConnectWaitsForTheWorkerThenConfirmsAndCloses)
{
    linkTimings.connectSettle = 300ms;
    startShell();
    ASSERT_TRUE (portsListed (1));

    auto& dialog = openDialog();
    dialog.getDeviceBox().setSelectedItemIndex (0, juce::dontSendNotification);
    press (dialog.getConnectButton());

    EXPECT_EQ (dialog.getConnectButton().getText(), "Waiting");
    EXPECT_FALSE (dialog.getConnectButton().isEnabled());
    press (dialog.getConnectButton());

    // An alert that outlasts the change to Edit Mode's wait box.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return dialogs->alerts().size() >= 1; }));
    pumpMessages (50);
    EXPECT_EQ (dialogs->alerts(), juce::StringArray ("Info:Device is connected."));
    EXPECT_FALSE (boxes->shown.contains ("Info:Device is connected."));
    EXPECT_EQ (dialog.getConnectButton().getText(), "Connect");
    EXPECT_TRUE (dialog.getConnectButton().isEnabled());
    EXPECT_FALSE (dialogShown());
    EXPECT_TRUE (main->getDevice().isConnected());

    // Opened again: the connected port is chosen at once and the list stays as it is.
    auto& again = openDialog();
    EXPECT_EQ (again.getDeviceBox().getSelectedId(), 1);
    ports->addOutput ("QZ61 Bluetooth");
    ASSERT_TRUE (portsListed (2));
    pumpMessages (100);
    EXPECT_EQ (listed (again), juce::StringArray ("QZ61_Editor OUT #1"));
}

TEST_F (ConnectDialog, TheConnectedPortIsChosenByItsIdentifier)
{
    // Two entries shown alike; their identifiers tell them apart. ("QZ61_"
    // ports have no keep-alive, which would keep the sending job busy now and then.)
    ports->addInput ("QZ61_MIDIIN2", "usb:in");
    ports->addOutput ("QZ61_MIDIOUT2", "usb:out");
    ports->addInput ("QZ61_Editor_8526 Port", "ble:in");
    ports->addOutput ("QZ61_Editor_8526 Port", "ble:out");
    // A keyboard behind each, for the connection's change to Edit Mode.
    SimulatedKeyboard usb (*ports, "usb:out", "usb:in"), ble (*ports, "ble:out", "ble:in");
    startShell();
    ASSERT_TRUE (portsListed (3));

    for (const int output : { 1, 2 })
    {
        SCOPED_TRACE (output);
        ASSERT_TRUE (main->connectDevice (output));
        ASSERT_TRUE (waitForModeChanges (output));
        auto& dialog = openDialog();
        EXPECT_EQ (listed (dialog), juce::StringArray ({ "QZ61_Editor OUT #1", "Varnholt QZ61 #2", "Varnholt QZ61 #3" }));
        EXPECT_EQ (dialog.getDeviceBox().getSelectedId(), output + 1);
        dialog.getCloseButton().onClick();
    }
}

TEST_F (ConnectDialog, AFailedConnectKeepsTheDialogOpen)
{
    struct Case
    {
        const char* name;
        std::function<void (FakeMidiPorts&)> ports;
        int choose;
    };

    const Case cases[] =
    {
        { "nothing chosen", [] (FakeMidiPorts&) {}, -1 },
        { "no candidate at all", [this] (FakeMidiPorts& p) { p.removeOutput (outputName); }, -1 },
        { "the input refuses to open", [this] (FakeMidiPorts& p) { p.refuseToOpen (inputName); }, 0 },
        { "the output refuses to open", [this] (FakeMidiPorts& p) { p.refuseToOpen (outputName); }, 0 },
        { "no input of the output's name", [this] (FakeMidiPorts& p) { p.removeInput (inputName); }, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        freshRig();
        c.ports (*ports);
        startShell();

        auto& dialog = openDialog();
        dialog.getDeviceBox().setSelectedItemIndex (c.choose, juce::dontSendNotification);
        press (dialog.getConnectButton());

        ASSERT_TRUE (boxesShown (1));
        EXPECT_EQ (boxes->shown, juce::StringArray ("Info:Connection failed."));
        EXPECT_TRUE (dialogs->alerts().isEmpty());
        // In front of the dialog, which stays under it.
        ASSERT_NE (ShellTesting::boxOverlayOf (*main), nullptr);
        EXPECT_GT (main->getIndexOfChildComponent (ShellTesting::boxOverlayOf (*main)), main->getIndexOfChildComponent (main->getConnectOverlay()));
        EXPECT_EQ (dialog.getConnectButton().getText(), "Connect");
        EXPECT_TRUE (dialog.getConnectButton().isEnabled());
        EXPECT_TRUE (dialogShown());
        EXPECT_FALSE (main->getDevice().isConnected());
    }
}

TEST_F (ConnectDialog, ThePortListFollowsThePortsUntilOneIsChosen)
{
    ports->removeOutput (outputName);
    startShell();
    auto& dialog = openDialog();
    EXPECT_TRUE (listed (dialog).isEmpty());

    ports->addOutput ("QZ61 Bluetooth");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return listed (dialog).size() == 1; }));
    EXPECT_EQ (listed (dialog), juce::StringArray ("QZ61 Bluetooth #1"));

    // Every output gone: the candidates go too.
    ports->removeOutput ("QZ61 Bluetooth");
    ASSERT_TRUE (portsListed (0));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return listed (dialog).isEmpty(); }));

    // Once an entry is chosen the list stays.
    ports->addOutput ("QZ61 Bluetooth");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return listed (dialog).size() == 1; }));
    dialog.getDeviceBox().setSelectedItemIndex (0, juce::dontSendNotification);
    ports->addOutput ("QZ61 MIDIOUT2");
    ASSERT_TRUE (portsListed (2));
    pumpMessages (100);
    EXPECT_EQ (listed (dialog), juce::StringArray ("QZ61 Bluetooth #1"));
}

// A closed dialog is kept until the next Connect, and wakes nothing meanwhile.
TEST_F (ConnectDialog, AClosedDialogNoLongerFollowsThePorts)
{
    ports->removeOutput (outputName);
    startShell();
    auto& dialog = openDialog();
    dialog.getCloseButton().onClick();
    ASSERT_FALSE (dialogShown());

    ports->addOutput ("QZ61 Bluetooth");
    ASSERT_TRUE (portsListed (1));
    pumpMessages (100);
    EXPECT_TRUE (listed (dialog).isEmpty());
}

TEST_F (ConnectDialog, AReplacedDialogTakesNoResult)
{
    linkTimings.connectSettle = 300ms;
    startShell();
    ASSERT_TRUE (portsListed (1));

    juce::Component::SafePointer<ConnectComponent> first (&openDialog());
    first->getDeviceBox().setSelectedItemIndex (0, juce::dontSendNotification);
    press (first->getConnectButton());
    first->getCloseButton().onClick();

    // The next dialog waits for the first one's connect, then shows the port connected.
    auto& second = openDialog();
    EXPECT_EQ (first, nullptr);
    EXPECT_TRUE (main->getDevice().isConnected());
    EXPECT_EQ (second.getDeviceBox().getSelectedId(), 1);

    pumpMessages (100);
    EXPECT_TRUE (dialogs->alerts().isEmpty());
    EXPECT_FALSE (boxes->shown.contains ("Info:Connection failed."));
    EXPECT_EQ (second.getConnectButton().getText(), "Connect");
}

// With no keyboard to list, the dialog says why in place of the label and
// the list: no sequencer, one that cannot be opened, or no keyboard attached.
// Once a keyboard's port appears, the list comes back.
TEST_F (ConnectDialog, WithoutCandidatesItSaysWhyInPlaceOfTheList)
{
    ScratchFolder scratch ("qz61-sequencer");
    const auto openable = scratch.file ("seq");
    ASSERT_TRUE (openable.replaceWithText (""));

    struct Case
    {
        const char* name;
        juce::File device;
        juce::String says;
    };

    const Case cases[] =
    {
        { "no sequencer", scratch.file ("none"),
          "No ALSA sequencer: " + scratch.file ("none").getFullPathName() + " is missing" },
        { "a sequencer that cannot be opened", scratch.folder(),
          "The ALSA sequencer " + scratch.folder().getFullPathName() + " cannot be opened (Is a directory)." },
        { "no keyboard attached", openable, "No QZ61 keyboard attached. Connect it by USB, or pair it over Bluetooth MIDI" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        freshRig();
        sequencerDevice = c.device;
        ports->removeOutput (outputName);
        startShell();

        auto& dialog = openDialog();
        EXPECT_TRUE (dialog.getEmptyListText().startsWith (c.says)) << dialog.getEmptyListText();
        EXPECT_FALSE (dialog.getDeviceBox().isVisible());

        // Connect with nothing: the editor's own box, the dialog stays.
        press (dialog.getConnectButton());
        ASSERT_TRUE (boxesShown (1));
        EXPECT_EQ (boxes->shown, juce::StringArray ("Info:Connection failed."));
        EXPECT_TRUE (dialogs->alerts().isEmpty());
        EXPECT_TRUE (dialogShown());

        ports->addOutput ("QZ61 Bluetooth");
        ASSERT_TRUE (pumpMessagesUntil ([&] { return dialog.getDeviceBox().getNumItems() == 1; }));
        EXPECT_TRUE (dialog.getEmptyListText().isEmpty());
        EXPECT_TRUE (dialog.getDeviceBox().isVisible());
    }
}
