// The keyboard link through the kernel's USB MIDI driver: the framework's
// ports against the simulated keyboard as a USB MIDI device on the test
// machine's own bus (dummy_hcd, at full speed). snd-usb-audio makes it a
// sequencer client named after the product, cuts its system-exclusive
// messages into events, paces them by USB frames and announces an unplug.
#include "GuestTimings.h"
#include "UsbGuest.h"
#include "usb/UsbKeyboard.h"

#include "device/JuceMidiPortLayer.h"
#include "device/LinkTexts.h"
#include "device/QZ61ADevice.h"
#include "shell/connect/PortCandidates.h"
#include "support/MessageLoop.h"
#include "support/device/Hex.h"
#include "support/device/LinkReports.h"
#include "support/device/RecordingNotifier.h"

#include <gmock/gmock.h>

#include <memory>
#include <thread>

using Heard = SimulatedKeyboard::Heard;
using Kind = LinkReports::Kind;
using namespace std::chrono_literals;

namespace
{
    constexpr auto plugCeiling = 20s;
    const juce::String usbPort = "QZ61 MIDI 1";

    // Each multi different from the others and from the keyboard's own.
    MidiBytes editedMulti (const MidiBytes& multi, int index)
    {
        auto bytes = multi;

        for (size_t k = 32; k < bytes.size(); k += 13)
            bytes[k] = static_cast<uint8_t> (bytes[k] ^ (0x5A + index));

        return bytes;
    }

    class ThroughUsbMidi : public testing::Test
    {
    protected:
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
            device.reset();
            usb.reset();
        }

        bool connect()
        {
            device = std::make_unique<QZ61ADevice> (ports, notifier, GuestTimings::link());
            reports.listenTo (*device);
            return connectAgain();
        }

        bool connectAgain()
        {
            const auto index = outputIndex (usbPort);

            if (index < 0)
                return false;

            device->connectOutput (index);
            return device->isConnected();
        }

        int outputIndex (const juce::String& name) const
        {
            for (int i = 0; i < device->outputCount(); ++i)
                if (device->portEntry (i, false)->portInfo.name == name)
                    return i;

            return -1;
        }

        // Runs a transfer on a thread of its own, as a transfer job does,
        // while this thread runs the message loop (the port refresh).
        bool transferUntilResults (const std::function<void()>& transfer, size_t results, int timeoutMs = 120000)
        {
            std::thread job (transfer);
            const bool ended = pumpMessagesUntil ([&] { return reports.results().size() >= results; }, timeoutMs);
            job.join();
            return ended;
        }

        JuceMidiPortLayer ports;
        LinkReports reports;
        RecordingNotifier notifier;
        std::unique_ptr<UsbKeyboard> usb;
        std::unique_ptr<QZ61ADevice> device;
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
    EXPECT_EQ (device->getPortKind(), 5);

    device->setDeviceMode (true);
    EXPECT_EQ (device->getModeReplyNumber(), 42);

    const auto before = usb->editMode().countOf (Heard::hand);
    ASSERT_TRUE (usb->editMode().waitFor (Heard::hand, before + 3, 30s));
    EXPECT_TRUE (device->isConnected());
    // Nothing but keep-alives after the mode command (which a busy machine may send again).
    EXPECT_THAT (usb->editMode().logWithout ("hand"), testing::AllOf (testing::Not (testing::IsEmpty()), testing::Each ("edit")));
}

// Every multi and the global block, both ways: the answers reach the editor
// in events of at most 256 bytes, paced by USB frames.
TEST_F (ThroughUsbMidi, AllMultisAndTheGlobalBlockTravelByteForByte)
{
    auto& keyboard = usb->editMode();
    ASSERT_TRUE (connect());

    reports.receiveGlobal (*device);
    auto globalBlock = editedMulti (keyboard.global(), 1);
    globalBlock.resize (4096, 0);
    reports.sendGlobal (*device, globalBlock.data(), 0);

    for (int i = 0; i < 128; ++i)
    {
        reports.receiveMulti (*device, i, i == 0);
        const auto edited = editedMulti (keyboard.multi (i), i);
        reports.sendMulti (*device, edited.data(), i, false);
    }

    const auto results = reports.results();
    ASSERT_EQ (results.size(), 2u + 2u * 128u);
    EXPECT_EQ (results[0].kind, Kind::globalPop);
    EXPECT_EQ (results[0].status, "ok");
    EXPECT_EQ (results[1].status, "ok");
    EXPECT_EQ (editedMulti (results[0].data, 1), keyboard.global());

    for (int i = 0; i < 128; ++i)
    {
        const auto& received = results[2 + 2 * static_cast<size_t> (i)];
        const auto& sent = results[3 + 2 * static_cast<size_t> (i)];
        ASSERT_EQ (received.status, "ok") << "multi " << i;
        ASSERT_EQ (sent.status, "ok") << "multi " << i;
        EXPECT_EQ (editedMulti (received.data, i), keyboard.multi (i)) << "multi " << i;
    }

    EXPECT_EQ (keyboard.blocksStored(), 129);
}

TEST_F (ThroughUsbMidi, PlayModeEventsGoBothWays)
{
    auto& keyboard = usb->editMode();
    ASSERT_TRUE (connect());

    device->sendPlayEvent (0, 39, 100);
    device->sendPlayEvent (0, 39, 0);
    device->sendPlayEvent (1, 31, 64);
    device->sendPlayEvent (2, 5, 0);
    ASSERT_TRUE (keyboard.waitFor (Heard::playEvent, 4, 20s));

    std::vector<std::tuple<int, int, int, int>> heard;
    for (const auto& e : keyboard.playEvents())
        heard.emplace_back (e.kind, e.param, e.value, e.portKind);

    EXPECT_EQ (heard, (std::vector<std::tuple<int, int, int, int>> { { 0, 39, 100, 5 }, { 0, 39, 0, 5 }, { 1, 31, 64, 5 }, { 2, 5, 0, 5 } }));

    keyboard.sendPlayEvent (0, 40, 100);
    keyboard.sendPlayEvent (1, 1, 127);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return reports.incoming().size() >= 2; }, 20000));
    EXPECT_EQ (hex (reports.incoming()[0]), "F0 07 07 43 00 10 06 00 28 64 F7");
    EXPECT_EQ (hex (reports.incoming()[1]), "F0 07 07 43 00 10 06 01 01 7F F7");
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
        const auto before = reports.results().size();
        const auto stored = keyboard.blocksStored();
        const auto heardBefore = keyboard.countOf (receiving ? Heard::ack : Heard::packet);
        ASSERT_TRUE (device == nullptr ? connect() : connectAgain());
        const auto multi = editedMulti (keyboard.multi (9), 9);

        std::thread unplug ([&]
        {
            keyboard.waitFor (receiving ? Heard::ack : Heard::packet, heardBefore + 30, 60s);
            usb->unplug();
        });

        const bool ended = transferUntilResults ([&]
        {
            if (receiving)
                reports.receiveMulti (*device, 9, false);
            else
                reports.sendMulti (*device, multi.data(), 9, false);
        }, before + 1);

        unplug.join();
        ASSERT_TRUE (ended);
        const auto result = reports.results().at (before);
        EXPECT_EQ (result.status, LinkText::lost);
        EXPECT_FALSE (result.hasData);
        EXPECT_FALSE (device->isConnected());
        EXPECT_EQ (keyboard.blocksStored(), stored);

        // Plugged in again: the same client, listed again at the next refresh, connecting works.
        ASSERT_TRUE (usb->plugInEditMode (plugCeiling));
        EXPECT_EQ (usb->hostClient(), client);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return outputIndex (usbPort) >= 0; }, 20000));
        keyboard.setCurrentMulti (11);
        ASSERT_TRUE (connectAgain());
        device->setDeviceMode (true);
        EXPECT_EQ (device->getModeReplyNumber(), 11);
        reports.receiveMulti (*device, 9, false);
        EXPECT_EQ (reports.results().back().status, "ok");
        EXPECT_EQ (reports.results().back().data, keyboard.multi (9));
    }
}
