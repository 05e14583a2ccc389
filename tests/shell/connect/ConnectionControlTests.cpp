// The connection control on its own, on a link to the simulated keyboard
// through fake ports: the candidate list, the dialog in its overlay, a
// failed connect and the reason shown when there is nothing to list.
#include "KeyboardShell.h"

#include "shell/connect/ConnectionControl.h"
#include "support/ScratchFolder.h"
#include "support/device/KeyboardRig.h"

namespace
{
    class ConnectionControlTest : public testing::Test
    {
    protected:
        const juce::String outputName { "QZ61_Editor OUT" };
        const juce::String inputName { "QZ61_Editor IN" };
        juce::File sequencerDevice { "/dev/snd/seq" };

        // The keyboard's ports exist; the link and the control are made by start().
        struct Parts
        {
            explicit Parts (const juce::String& output, const juce::String& input) : rig (output, input)
            {
                window.setSize (1280, 680);
            }

            KeyboardRig rig;
            juce::Component window;
            ScriptedDialogs dialogs;
            OverlayHost overlays { window, 3000 };
            MessageBoxes boxes { window };
            std::unique_ptr<ConnectionControl> connection;

            ~Parts()
            {
                connection.reset();
                EXPECT_THAT (rig.keyboard.surprises(), testing::IsEmpty());
            }
        };

        std::unique_ptr<Parts> parts = std::make_unique<Parts> (outputName, inputName);

        FakeMidiPorts& ports()          { return parts->rig.ports; }
        ConnectionControl& control()    { return *parts->connection; }
        MessageBoxes& boxes()           { return parts->boxes; }

        // A new keyboard and ports for the next case of a table.
        void freshRig()
        {
            parts.reset();
            parts = std::make_unique<Parts> (outputName, inputName);
        }

        void start()
        {
            auto timings = KeyboardRig::quickTimings();
            timings.portRefresh = std::chrono::milliseconds (40);
            parts->rig.device = std::make_unique<QZ61ADevice> (parts->rig.ports, parts->rig.notifier, timings);
            parts->connection = std::make_unique<ConnectionControl> (parts->rig.device->getPorts(), parts->dialogs, sequencerDevice);

            // What the dialog asks of the window: the link connects, the window's own message box shows.
            parts->connection->outlets.connectDevice = [&link = *parts->rig.device] (int outputIndex)
            {
                link.connectOutput (outputIndex);
                return link.getPorts().isConnected();
            };
            parts->connection->outlets.showMessageWindow = [&overlays = parts->overlays] (const juce::String& title, const juce::String& message)
            {
                overlays.showMessage (title, message);
            };
        }

        ConnectComponent& openDialog()
        {
            control().showDialog (parts->window);
            EXPECT_NE (control().getDialog(), nullptr);
            return *control().getDialog();
        }

        bool dialogShown()
        {
            return control().getOverlay() != nullptr && control().getOverlay()->getParentComponent() == &parts->window;
        }

        static juce::StringArray listed (ConnectComponent& dialog)
        {
            juce::StringArray items;
            auto& box = dialog.getDeviceBox();

            for (int i = 0; i < box.getNumItems(); ++i)
                items.add (box.getItemText (i) + " #" + juce::String (box.getItemId (i)));

            return items;
        }

        static void press (CustomImageButton& button)
        {
            button.mouseDown (SyntheticMouse::at (button, { 5.0f, 5.0f }));
            button.mouseUp (SyntheticMouse::at (button, { 5.0f, 5.0f }));
        }

        // The results come in the window's own message box, not the framework's alerts.
        bool boxesShown (int count, int timeoutMs = 10000)
        {
            return pumpMessagesUntil ([&] { return boxes().shown.size() >= count; }, timeoutMs);
        }

        bool portsListed (int count)
        {
            return pumpMessagesUntil ([&] { return static_cast<int> (control().getPortList().size()) == count; });
        }
    };
}

TEST_F (ConnectionControlTest, OpensInAnOverlayOfItsOwnListingTheCandidates)
{
    ports().addOutput ("IAC Bus 1");
    start();
    ASSERT_TRUE (portsListed (1));

    auto& dialog = openDialog();
    ASSERT_TRUE (dialogShown());
    EXPECT_EQ (control().getOverlay()->getBounds(), juce::Rectangle<int> (0, 0, 1280, 680));
    EXPECT_EQ (dialog.getParentComponent(), control().getOverlay());
    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (440, 270, 400, 170));
    EXPECT_EQ (dialog.getDeviceBox().getBounds(), juce::Rectangle<int> (100, 59, 260, 30));
    EXPECT_EQ (dialog.getConnectButton().getBounds(), juce::Rectangle<int> (150, 109, 100, 30));
    EXPECT_EQ (dialog.getConnectButton().getText(), "Connect");
    EXPECT_EQ (dialog.getCloseButton().getBounds(), juce::Rectangle<int> (16, 10, 14, 14));
    EXPECT_TRUE (parts->overlays.isClosed());

    EXPECT_EQ (listed (dialog), juce::StringArray ("QZ61_Editor OUT #1"));
    EXPECT_EQ (dialog.getDeviceBox().getSelectedItemIndex(), -1);

    // The close button only takes the overlay away.
    dialog.getCloseButton().onClick();
    EXPECT_FALSE (dialogShown());
    EXPECT_EQ (control().getDialog(), &dialog);
}

// A failed connect is told in the window's own box, and the dialog is gone:
// closing the box leads back to the editor, never to the dialog again.
TEST_F (ConnectionControlTest, AFailedConnectIsToldAndDoesNotBringTheDialogBack)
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
        { "the input refuses to open", [this] (FakeMidiPorts& p) { p.refuseToOpen (inputName); }, 0 },
        { "the output refuses to open", [this] (FakeMidiPorts& p) { p.refuseToOpen (outputName); }, 0 },
        { "no input of the output's name", [this] (FakeMidiPorts& p) { p.removeInput (inputName); }, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        freshRig();
        c.ports (ports());
        start();

        auto& dialog = openDialog();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return listed (dialog).size() == 1; }));
        dialog.getDeviceBox().setSelectedItemIndex (c.choose, juce::dontSendNotification);
        press (dialog.getConnectButton());

        ASSERT_TRUE (boxesShown (1));
        EXPECT_EQ (boxes().shown, juce::StringArray ("Info:Connection failed."));
        EXPECT_TRUE (parts->dialogs.alerts().isEmpty());
        EXPECT_FALSE (dialogShown());
        EXPECT_EQ (dialog.getConnectButton().getText(), "Connect");
        EXPECT_FALSE (parts->rig.device->getPorts().isConnected());

        // The box's "OK" leaves the editor bare.
        auto& ok = parts->overlays.current()->getContent()->getOkButton();
        ok.mouseDown (SyntheticMouse::at (ok, { 5.0f, 5.0f }));
        ASSERT_TRUE (deliverPostedMessages());
        EXPECT_TRUE (parts->overlays.isClosed());
        EXPECT_FALSE (dialogShown());
    }
}

TEST_F (ConnectionControlTest, ThePortListFollowsThePortsUntilOneIsChosen)
{
    ports().removeOutput (outputName);
    start();
    auto& dialog = openDialog();
    EXPECT_TRUE (listed (dialog).isEmpty());

    ports().addOutput ("QZ61 Bluetooth");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return listed (dialog).size() == 1; }));
    EXPECT_EQ (listed (dialog), juce::StringArray ("QZ61 Bluetooth #1"));

    // Every output gone: the candidates go too.
    ports().removeOutput ("QZ61 Bluetooth");
    ASSERT_TRUE (portsListed (0));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return listed (dialog).isEmpty(); }));

    // Once an entry is chosen the list stays.
    ports().addOutput ("QZ61 Bluetooth");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return listed (dialog).size() == 1; }));
    dialog.getDeviceBox().setSelectedItemIndex (0, juce::dontSendNotification);
    ports().addOutput ("QZ61 MIDIOUT2");
    ASSERT_TRUE (portsListed (2));
    pumpMessages (100);
    EXPECT_EQ (listed (dialog), juce::StringArray ("QZ61 Bluetooth #1"));
}

// The open list is left as it is while the candidates change; it shows them
// once it closes without a choice.
TEST_F (ConnectionControlTest, AChangeWhileTheListIsOpenShowsOnceItCloses)
{
    start();
    auto& dialog = openDialog();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return listed (dialog).size() == 1; }));
    auto& box = dialog.getDeviceBox();
    box.mouseDown (SyntheticMouse::at (box, { 10.0f, 10.0f }));
    ASSERT_TRUE (box.isListShown());

    ports().addOutput ("QZ61 Bluetooth");
    ASSERT_TRUE (portsListed (2));
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (listed (dialog), juce::StringArray ("QZ61_Editor OUT #1"));

    box.closeItemList();
    EXPECT_EQ (listed (dialog), juce::StringArray ({ "QZ61_Editor OUT #1", "QZ61 Bluetooth #2" }));
    EXPECT_EQ (box.getSelectedItemIndex(), -1);
}

// A closed dialog is kept until the next Connect, and wakes nothing meanwhile.
TEST_F (ConnectionControlTest, AClosedDialogNoLongerFollowsThePorts)
{
    ports().removeOutput (outputName);
    start();
    auto& dialog = openDialog();
    dialog.getCloseButton().onClick();
    ASSERT_FALSE (dialogShown());

    ports().addOutput ("QZ61 Bluetooth");
    ASSERT_TRUE (portsListed (1));
    pumpMessages (100);
    EXPECT_TRUE (listed (dialog).isEmpty());
}

// With no keyboard to list, the dialog says why in place of the label and
// the list: no sequencer, one that cannot be opened, or no keyboard attached.
// Once a keyboard's port appears, the list comes back.
TEST_F (ConnectionControlTest, WithoutCandidatesItSaysWhyInPlaceOfTheList)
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
        ports().removeOutput (outputName);
        start();

        auto& dialog = openDialog();
        EXPECT_TRUE (dialog.getEmptyListText().startsWith (c.says)) << dialog.getEmptyListText();
        EXPECT_FALSE (dialog.getDeviceBox().isVisible());

        // Nothing to connect to: "Connect" is disabled, and pressing it,
        // or Return, brings up nothing; the dialog stays for its red dot.
        EXPECT_FALSE (dialog.getConnectButton().isEnabled());
        press (dialog.getConnectButton());
        EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        ASSERT_TRUE (deliverPostedMessages());
        EXPECT_TRUE (boxes().shown.isEmpty());
        EXPECT_TRUE (parts->overlays.isClosed());
        EXPECT_TRUE (dialogShown());
        EXPECT_EQ (dialog.getConnectButton().getText(), "Connect");

        ports().addOutput ("QZ61 Bluetooth");
        ASSERT_TRUE (pumpMessagesUntil ([&] { return dialog.getDeviceBox().getNumItems() == 1; }));
        EXPECT_TRUE (dialog.getEmptyListText().isEmpty());
        EXPECT_TRUE (dialog.getDeviceBox().isVisible());
        EXPECT_TRUE (dialog.getConnectButton().isEnabled());

        // And disabled again when the port goes.
        ports().removeOutput ("QZ61 Bluetooth");
        ASSERT_TRUE (pumpMessagesUntil ([&] { return dialog.getDeviceBox().getNumItems() == 0; }));
        EXPECT_FALSE (dialog.getConnectButton().isEnabled());
    }
}
