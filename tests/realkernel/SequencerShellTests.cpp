// The editor's main component on the framework's ALSA ports: the connect
// dialog lists the keyboard's ports as the sequencer names them, and a
// keyboard unplugged in the middle of "Receive All Multis" or "Send All
// Multis" ends the transfer without a broken multi, then is listed again.
#include "GuestMachine.h"
#include "GuestTimings.h"
#include "SequencerKeyboard.h"

#include "device/JuceMidiPortLayer.h"
#include "shell/KeyboardShell.h"

using namespace KeyboardTesting;

namespace
{
    // The keyboard holds multis unlike the editor's.
    void holdOtherMultis (SimulatedKeyboard& keyboard)
    {
        for (int i = 0; i < MultiBank::capacity; ++i)
            keyboard.setMulti (i, keyboardMulti (i));
    }

    class ShellOnSequencer : public KeyboardShell
    {
    protected:
        void SetUp() override
        {
            KeyboardShell::SetUp();
            QZ61_REQUIRE_DEVICE_NODE ("/dev/snd/seq");

            // The program's port refresh and keep-alive, the test machine's limits.
            linkTimings = GuestTimings::link();
            linkTimings.connectSettle = 0ms;
            stallMs = GuestTimings::progressStallMs;
        }

        // The main component on the system's ports instead of the fake ones.
        MainComponent& startOnSequencer()
        {
            boxes.reset();
            systemPorts = std::make_shared<JuceMidiPortLayer>();
            start (false, [this] (ShellPlatform& p)
            {
                useTestTimings (p);
                p.ports = systemPorts;
            });
            return watchTheWindow();
        }

        MidiPortLayer& listedPorts() override    { return *systemPorts; }

        // What a dialog opened now lists, once candidatesListed() has seen them.
        juce::StringArray listedInDialog()
        {
            juce::StringArray items;
            auto* dialog = openConnectDialog();

            if (dialog == nullptr)
                return items;

            // The dialog copies the candidates at its first tick.
            auto& box = dialog->getDeviceBox();
            pumpMessagesUntil ([&] { return box.getNumItems() > 0; });

            for (int i = 0; i < box.getNumItems(); ++i)
                items.add (box.getItemText (i));

            dialog->getCloseButton().onClick();
            return items;
        }

        std::shared_ptr<JuceMidiPortLayer> systemPorts;
    };
}

TEST_F (ShellOnSequencer, TheConnectDialogListsTheKeyboardsPortsAsTheSequencerNamesThem)
{
    std::vector<std::unique_ptr<SequencerKeyboard>> keyboards;

    for (const auto& [client, out, in] : std::vector<std::array<std::string, 3>> {
             { "QZ61", "QZ61 MIDI 1", "QZ61 MIDI 1" },
             { "QZ61 Pair", "QZ61 MIDIOUT2", "QZ61 MIDIIN2" },
             { "Editor", "Editor_8526 Port", "Editor_8526 Port" },
             { "QZ61 USB", "QZ61 USB MIDI", "QZ61 USB MIDI" },
             { "Varnholt", "Varnholt QZ61", "Varnholt QZ61" },
             { "QZ61 Editor", "QZ61_Editor OUT", "QZ61_Editor IN" } })
        keyboards.push_back (std::make_unique<SequencerKeyboard> (client, out, in));

    startOnSequencer();
    ASSERT_TRUE (candidatesListed (4));
    EXPECT_EQ (listedInDialog(), juce::StringArray ({ "QZ61 MIDI 1", "Varnholt QZ61", "Varnholt QZ61", "QZ61_Editor OUT" }));

    // The kernel's own ports are there for the link (which lists every
    // output the system has), never for the user.
    juce::StringArray outputs;
    for (const auto& output : systemPorts->availableOutputs())
        outputs.add (output.name);
    EXPECT_TRUE (outputs.contains ("Midi Through Port-0"));

    // The USB keyboard's port, picked in the dialog, connects and answers "EDIT".
    ASSERT_TRUE (connectTo ("QZ61 MIDI 1"));
    EXPECT_EQ (keyboards[0]->keyboard.countOf (Heard::edit), 1);
}

struct VanishCase
{
    const char* name;
    int menuItem;
    Heard pulledAfter;
    const char* message;
};

class VanishingMidBank : public ShellOnSequencer, public testing::WithParamInterface<VanishCase> {};

// Pulled out in the middle of the bank's fourth multi: the transfer ends
// with its failure message, every multi of the image is either the one the
// keyboard holds, whole, or as it was; the keyboard keeps only whole multis.
// Plugged in again, it is listed again and connecting works.
TEST_P (VanishingMidBank, EndsTheTransferWithoutABrokenMultiAndComesBack)
{
    const auto& c = GetParam();
    auto rig = std::make_unique<SequencerKeyboard> ("QZ61", "QZ61 MIDI 1", "QZ61 MIDI 1");
    holdOtherMultis (rig->keyboard);
    startOnSequencer();
    ASSERT_TRUE (candidatesListed (1));
    ASSERT_TRUE (connectTo ("QZ61 MIDI 1"));
    boxes->shown.clear();
    const SettingsImage before = ShellTesting::currentImageOf (*main);

    std::thread unplug ([&]
    {
        // Three multis and 30 packages of the fourth.
        rig->keyboard.waitFor (c.pulledAfter, 3 * 99 + 30, 120s);
        rig->line.vanish();
    });

    chooseFromDeviceMenu (c.menuItem);
    const bool ended = waitForTransferEnd (120000);
    unplug.join();
    ASSERT_TRUE (ended);
    EXPECT_EQ (boxes->shown, juce::StringArray (c.message));
    pressOk();
    EXPECT_FALSE (deviceMenuShowsConnected());

    int stored = 0;

    for (int i = 0; i < MultiBank::capacity; ++i)
    {
        const auto now = bytesOf (ShellTesting::currentImageOf (*main).bank.multis[i]);
        const bool arrived = now == keyboardMulti (i);
        EXPECT_TRUE (arrived || now == bytesOf (before.bank.multis[i])) << "multi " << i;
        stored += arrived && keyboardMulti (i) != bytesOf (before.bank.multis[i]) ? 1 : 0;
    }

    if (c.pulledAfter == Heard::ack)
        EXPECT_EQ (stored, 3) << "the three whole multis before the fourth";
    else
        EXPECT_EQ (rig->keyboard.blocksStored(), 3) << "the keyboard took three whole multis";

    rig.reset();
    ASSERT_TRUE (candidatesListed (0));

    SequencerKeyboard back ("QZ61", "QZ61 MIDI 1", "QZ61 MIDI 1");
    ASSERT_TRUE (candidatesListed (1));
    EXPECT_EQ (listedInDialog(), juce::StringArray ("QZ61 MIDI 1"));
    ASSERT_TRUE (connectTo ("QZ61 MIDI 1"));
    EXPECT_EQ (back.keyboard.countOf (Heard::edit), 1);
}

INSTANTIATE_TEST_SUITE_P (Sequencer, VanishingMidBank,
    testing::Values (VanishCase { "ReceiveAll", 5, Heard::ack, "Info:Receive multi data failed." },
                     VanishCase { "SendAll", 6, Heard::packet, "Info:Send multi data failed." }),
    [] (const testing::TestParamInfo<VanishCase>& param) { return std::string (param.param.name); });
