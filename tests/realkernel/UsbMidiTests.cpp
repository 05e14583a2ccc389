// The keyboard link through the kernel's USB MIDI driver: the framework's
// ports against the simulated keyboard as a USB MIDI device on the test
// machine's own bus (dummy_hcd, at full speed). snd-usb-audio makes it a
// sequencer client named after the product, cuts its system-exclusive
// messages into events, paces them by USB frames and announces an unplug.
#include "GuestTimings.h"
#include "RealLinkFixture.h"
#include "UsbGuest.h"
#include "usb/UsbKeyboard.h"

#include "shell/connect/PortCandidates.h"

using namespace std::chrono_literals;

namespace
{
    constexpr auto plugCeiling = 20s;
    const juce::String usbPort = "QZ61 MIDI 1";

    class ThroughUsbMidi : public RealLinkFixture
    {
    protected:
        ThroughUsbMidi() : RealLinkFixture (120000) {}

        void SetUp() override
        {
            QZ61_REQUIRE_DEVICE_NODE ("/dev/snd/seq");
            QZ61_REQUIRE_USB_GADGETS();
            usb = std::make_unique<UsbKeyboard>();
            ASSERT_EQ (usb->error(), "");
            ASSERT_TRUE (usb->plugInEditMode (plugCeiling)) << "the USB MIDI device did not appear";
        }

        void TearDown() override
        {
            RealLinkFixture::TearDown();
            usb.reset();
        }

        bool connect()          { return RealLinkFixture::connect (usbPort); }
        bool connectAgain()     { return RealLinkFixture::connectAgain (usbPort); }

        std::unique_ptr<UsbKeyboard> usb;
    };
}

// The kernel's client is named after the product string, its port "QZ61
// MIDI 1"; the gadget side's own card brings a client "f_midi" that is
// never a candidate.
TEST_F (ThroughUsbMidi, TheKeyboardIsListedAsLinuxNamesItAndTheGadgetSideNever)
{
    const auto outputs = ports.availableOutputs();
    juce::StringArray outputNames;

    for (const auto& o : outputs)
        outputNames.add (o.name);

    ASSERT_TRUE (outputNames.contains (usbPort)) << outputNames.joinIntoString (", ");
    ASSERT_TRUE (std::any_of (outputs.begin(), outputs.end(), [] (const juce::MidiDeviceInfo& o) { return o.name.startsWith ("f_midi"); }))
        << "the gadget side's client is there to be left out: " << outputNames.joinIntoString (", ");

    const auto usbOutput = std::find_if (outputs.begin(), outputs.end(), [] (const juce::MidiDeviceInfo& o) { return o.name == usbPort; });
    EXPECT_TRUE (usbOutput->identifier.startsWith (juce::String (usb->hostClient()) + "-")) << usbOutput->identifier;

    juce::StringArray listed;

    for (const auto& candidate : keyboardPortCandidates (outputs))
        listed.add (candidate.text);

    EXPECT_EQ (listed, juce::StringArray (usbPort)) << listed.joinIntoString (", ");
}

TEST_F (ThroughUsbMidi, ConnectsAndTheKeepAliveGoesOutWhileIdle)
{
    usb->editMode().setCurrentMulti (42);
    ASSERT_TRUE (connect());
    EXPECT_EQ (device->getPorts().getPortKind(), 5);

    device->getModeCommand().setDeviceMode (true);
    EXPECT_EQ (device->getModeCommand().getModeReplyNumber(), 42);

    const auto before = usb->editMode().countOf (Heard::hand);
    ASSERT_TRUE (usb->editMode().waitFor (Heard::hand, before + 3, 30s));
    EXPECT_TRUE (device->getPorts().isConnected());
    // Nothing but keep-alives after the mode command (which a busy machine may send again).
    EXPECT_THAT (usb->editMode().logWithout ("hand"), testing::AllOf (testing::Not (testing::IsEmpty()), testing::Each ("edit")));
}

// Every multi and the global block, both ways: the answers reach the editor
// in events of at most 256 bytes, paced by USB frames.
TEST_F (ThroughUsbMidi, AllMultisAndTheGlobalBlockTravelByteForByte)
{
    ASSERT_TRUE (connect());
    ASSERT_NO_FATAL_FAILURE (expectEveryBlockTravels (usb->editMode()));
}

TEST_F (ThroughUsbMidi, PlayModeEventsGoBothWays)
{
    ASSERT_TRUE (connect());
    ASSERT_NO_FATAL_FAILURE (expectPlayEventsGoBothWays (usb->editMode()));
}

// Pulled out of the bus mid-transfer: the kernel's client goes, the link
// notices at its next port refresh and ends the transfer as lost, nothing
// half received handed over and nothing half sent stored. Plugged in again
// it comes back at the same client, listed again, and connecting works.
TEST_F (ThroughUsbMidi, UnpluggedMidTransferTheTransferIsLostAndThePlugInAgainConnects)
{
    auto& keyboard = usb->editMode();
    const auto client = usb->hostClient();

    for (const bool receiving : { true, false })
    {
        SCOPED_TRACE (receiving ? "receiving" : "sending");
        const auto stored = keyboard.blocksStored();
        const auto heardBefore = keyboard.countOf (receiving ? Heard::ack : Heard::packet);
        ASSERT_TRUE (device == nullptr ? connect() : connectAgain());

        ASSERT_NO_FATAL_FAILURE (expectLostWhenPulledMidTransfer (keyboard, receiving, heardBefore + 30, [&] { usb->unplug(); }));
        EXPECT_EQ (keyboard.blocksStored(), stored);

        // Plugged in again: the same client, listed again at the next refresh, connecting works.
        ASSERT_TRUE (usb->plugInEditMode (plugCeiling));
        EXPECT_EQ (usb->hostClient(), client);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return outputIndex (usbPort) >= 0; }, 20000));
        keyboard.setCurrentMulti (11);
        ASSERT_TRUE (connectAgain());
        device->getModeCommand().setDeviceMode (true);
        EXPECT_EQ (device->getModeCommand().getModeReplyNumber(), 11);
        reports.receiveMulti (*device, 9, false);
        EXPECT_EQ (reports.results().back().status, "ok");
        EXPECT_EQ (reports.results().back().data, keyboard.multi (9));
    }
}
