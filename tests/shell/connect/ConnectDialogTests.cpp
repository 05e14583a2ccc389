// The connect dialog in the main window, as the Device menu opens it, against
// fake ports: connecting brings the change to Edit Mode, and the connected port
// is chosen when the dialog opens again.
#include "KeyboardShell.h"

namespace
{
    class ConnectDialog : public KeyboardShell
    {
    protected:
        ConnectComponent& openDialog()
        {
            auto* dialog = openConnectDialog();
            EXPECT_NE (dialog, nullptr);
            return *dialog;
        }

        bool dialogShown() const
        {
            return ShellTesting::connectOverlayOf (*main) != nullptr;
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

        // The dialog follows the candidates while nothing is chosen in it.
        bool listsSoMany (ConnectComponent& dialog, int count)
        {
            return pumpMessagesUntil ([&] { return listed (dialog).size() == count; });
        }
    };
}

TEST_F (ConnectDialog, ConnectWaitsForTheWorkerThenConfirmsAndCloses)
{
    linkTimings.connectSettle = 300ms;
    startShell();

    auto& dialog = openDialog();
    ASSERT_TRUE (listsSoMany (dialog, 1));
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
    EXPECT_TRUE (pumpUntilHeard (Heard::edit, 1)) << "connected: the keyboard hears the change to Edit Mode";

    // Opened again: the connected port is chosen at once and the list stays as it is.
    auto& again = openDialog();
    EXPECT_EQ (again.getDeviceBox().getSelectedId(), 1);
    ports->addOutput ("QZ61 Bluetooth");
    pumpMessages (100);
    EXPECT_EQ (listed (again), juce::StringArray ("QZ61_Editor OUT #1"));

    // The window had the new port meanwhile: a dialog opened now lists it.
    again.getCloseButton().onClick();
    ASSERT_TRUE (candidatesListed (2));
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
    ASSERT_TRUE (candidatesListed (3));

    for (const int output : { 1, 2 })
    {
        SCOPED_TRACE (output);
        const int before = closing.endsSeen();
        ASSERT_TRUE (main->connectDevice (output));
        ASSERT_TRUE (waitForClosingAllowedAgain (before));
        auto& dialog = openDialog();
        EXPECT_EQ (listed (dialog), juce::StringArray ({ "QZ61_Editor OUT #1", "Varnholt QZ61 #2", "Varnholt QZ61 #3" }));
        EXPECT_EQ (dialog.getDeviceBox().getSelectedId(), output + 1);
        dialog.getCloseButton().onClick();
    }
}

TEST_F (ConnectDialog, AReplacedDialogTakesNoResult)
{
    linkTimings.connectSettle = 300ms;
    startShell();

    juce::Component::SafePointer<ConnectComponent> first (&openDialog());
    ASSERT_TRUE (listsSoMany (*first, 1));
    first->getDeviceBox().setSelectedItemIndex (0, juce::dontSendNotification);
    press (first->getConnectButton());
    first->getCloseButton().onClick();

    // The next dialog waits for the first one's connect, then shows the port connected.
    auto& second = openDialog();
    EXPECT_EQ (first, nullptr);
    EXPECT_EQ (second.getDeviceBox().getSelectedId(), 1) << "the port connected is chosen";
    EXPECT_TRUE (pumpUntilHeard (Heard::edit, 1)) << "connected: the keyboard hears the change to Edit Mode";

    pumpMessages (100);
    EXPECT_TRUE (dialogs->alerts().isEmpty());
    EXPECT_FALSE (boxes->shown.contains ("Info:Connection failed."));
    EXPECT_EQ (second.getConnectButton().getText(), "Connect");
}
