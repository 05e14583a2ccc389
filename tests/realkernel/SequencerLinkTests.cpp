// The keyboard link through the kernel's ALSA sequencer: the framework's
// ports (JuceMidiPortLayer) against the simulated keyboard as a sequencer
// client, as a USB keyboard is one.
#include "GuestMachine.h"
#include "GuestTimings.h"
#include "SequencerKeyboard.h"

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
    // Each multi different from the others and from the keyboard's own.
    MidiBytes editedMulti (const MidiBytes& multi, int index)
    {
        auto bytes = multi;

        for (size_t k = 32; k < bytes.size(); k += 13)
            bytes[k] = static_cast<uint8_t> (bytes[k] ^ (0x5A + index));

        return bytes;
    }

    class ThroughSequencer : public testing::Test
    {
    protected:
        void SetUp() override
        {
            QZ61_REQUIRE_DEVICE_NODE ("/dev/snd/seq");
        }

        void TearDown() override
        {
            device.reset();
        }

        // A new link (its port lists read now), connected to the named output.
        bool connect (const juce::String& outputName)
        {
            device = std::make_unique<QZ61ADevice> (ports, notifier, GuestTimings::link());
            reports.listenTo (*device);
            return connectAgain (outputName);
        }

        bool connectAgain (const juce::String& outputName)
        {
            const auto index = outputIndex (outputName);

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
        bool transferUntilResults (const std::function<void()>& transfer, size_t results, int timeoutMs = 60000)
        {
            std::thread job (transfer);
            const bool ended = pumpMessagesUntil ([&] { return reports.results().size() >= results; }, timeoutMs);
            job.join();
            return ended;
        }

        JuceMidiPortLayer ports;
        LinkReports reports;
        RecordingNotifier notifier;
        std::unique_ptr<QZ61ADevice> device;
    };

    struct PortCase
    {
        std::string client, fromEditor, toEditor;
        const char* shownAs;     // nullptr: not listed
    };

    // Ports as Linux names a keyboard's, and as the keyboard's other faces name theirs.
    const std::vector<PortCase> portCases {
        { "QZ61", "QZ61 MIDI 1", "QZ61 MIDI 1", "QZ61 MIDI 1" },        // USB MIDI through the kernel
        { "QZ61 Pair", "QZ61 MIDIOUT2", "QZ61 MIDIIN2", "Varnholt QZ61" },
        { "Editor", "Editor_8526 Port", "Editor_8526 Port", "Varnholt QZ61" },
        { "QZ61 USB", "QZ61 USB MIDI", "QZ61 USB MIDI", nullptr },
        { "Varnholt", "Varnholt QZ61", "Varnholt QZ61", nullptr },
        { "QZ61 Editor", "QZ61_Editor OUT", "QZ61_Editor IN", "QZ61_Editor OUT" },
        { "Piano", "Piano OUT", "Piano IN", nullptr },
    };
}

TEST_F (ThroughSequencer, PortsAreListedAsTheSequencerNamesThemAndTheKernelsOwnAreNot)
{
    std::vector<std::unique_ptr<SequencerKeyboard>> keyboards;

    for (const auto& c : portCases)
        keyboards.push_back (std::make_unique<SequencerKeyboard> (c.client, c.fromEditor, c.toEditor));

    const auto outputs = ports.availableOutputs();
    const auto inputs = ports.availableInputs();
    juce::StringArray outputNames, inputNames;

    for (const auto& o : outputs)
        outputNames.add (o.name);

    for (const auto& i : inputs)
        inputNames.add (i.name);

    // The framework lists the kernel's ports too; the client's own name never shows.
    EXPECT_TRUE (outputNames.contains ("Midi Through Port-0")) << outputNames.joinIntoString (", ");
    EXPECT_TRUE (outputNames.contains ("VirMIDI 0-0")) << outputNames.joinIntoString (", ");
    EXPECT_FALSE (outputNames.contains ("QZ61 Pair"));
    EXPECT_FALSE (outputNames.contains ("QZ61 MIDIIN2"));
    EXPECT_FALSE (inputNames.contains ("QZ61 MIDIOUT2"));

    for (size_t k = 0; k < portCases.size(); ++k)
    {
        const auto& line = keyboards[k]->line;
        const auto id = juce::String (line.clientId()) + "-";
        SCOPED_TRACE (portCases[k].fromEditor);
        EXPECT_TRUE (std::any_of (outputs.begin(), outputs.end(), [&] (const juce::MidiDeviceInfo& o)
                                  { return o.name == juce::String (portCases[k].fromEditor) && o.identifier.startsWith (id); }));
        EXPECT_TRUE (std::any_of (inputs.begin(), inputs.end(), [&] (const juce::MidiDeviceInfo& i)
                                  { return i.name == juce::String (portCases[k].toEditor) && i.identifier.startsWith (id); }));
    }

    // The candidates: the keyboard's ports alone, in the sequencer's order, as shown.
    juce::StringArray expected, listed;

    for (const auto& c : portCases)
        if (c.shownAs != nullptr)
            expected.add (c.shownAs);

    for (const auto& candidate : keyboardPortCandidates (outputs))
    {
        listed.add (candidate.text);
        EXPECT_EQ (outputs[candidate.id - 1].identifier, candidate.identifier);
    }

    EXPECT_EQ (listed, expected);
}

// Every listed port connects: the link finds the input named like the output
// and the keyboard answers "EDIT" through both.
TEST_F (ThroughSequencer, EveryListedPortConnectsAndIsAnswered)
{
    for (const auto& c : portCases)
    {
        if (c.shownAs == nullptr)
            continue;

        SCOPED_TRACE (c.fromEditor);
        SequencerKeyboard rig (c.client, c.fromEditor, c.toEditor);
        rig.keyboard.setCurrentMulti (42);
        ASSERT_TRUE (connect (c.fromEditor));
        EXPECT_EQ (device->getPortKind(), juce::String (c.fromEditor).contains ("QZ61_") ? 6 : 5);

        device->setDeviceMode (true);
        EXPECT_EQ (device->getModeReplyNumber(), 42);
        EXPECT_TRUE (device->isConnected());
        device.reset();
    }
}

TEST_F (ThroughSequencer, TheKeepAliveGoesOutWhileTheLinkIsIdle)
{
    SequencerKeyboard rig ("QZ61", "QZ61 MIDI 1", "QZ61 MIDI 1");
    ASSERT_TRUE (connect ("QZ61 MIDI 1"));

    ASSERT_TRUE (rig.keyboard.waitFor (Heard::hand, 4, 30s));
    EXPECT_TRUE (device->isConnected());
    EXPECT_THAT (rig.keyboard.logWithout ("hand"), testing::IsEmpty());
}

// Every multi and the global block, both ways, through the real sequencer.
TEST_F (ThroughSequencer, AllMultisAndTheGlobalBlockTravelByteForByte)
{
    SequencerKeyboard rig ("QZ61", "QZ61 MIDI 1", "QZ61 MIDI 1");
    ASSERT_TRUE (connect ("QZ61 MIDI 1"));

    // The link takes a whole global block, of which the first 128 bytes travel.
    reports.receiveGlobal (*device);
    auto globalBlock = editedMulti (rig.keyboard.global(), 1);
    globalBlock.resize (4096, 0);
    reports.sendGlobal (*device, globalBlock.data(), 0);

    for (int i = 0; i < 128; ++i)
    {
        reports.receiveMulti (*device, i, i == 0);
        const auto edited = editedMulti (rig.keyboard.multi (i), i);
        reports.sendMulti (*device, edited.data(), i, false);
    }

    const auto results = reports.results();
    ASSERT_EQ (results.size(), 2u + 2u * 128u);

    const auto keyboardGlobal = rig.keyboard.global();
    EXPECT_EQ (results[0].kind, Kind::globalPop);
    EXPECT_EQ (results[0].status, "ok");
    EXPECT_EQ (results[1].status, "ok");

    for (int i = 0; i < 128; ++i)
    {
        const auto& received = results[2 + 2 * static_cast<size_t> (i)];
        const auto& sent = results[3 + 2 * static_cast<size_t> (i)];
        ASSERT_EQ (received.status, "ok") << "multi " << i;
        ASSERT_EQ (sent.status, "ok") << "multi " << i;

        // The keyboard now holds the edited multi, the editor received the one before it.
        const auto nowHeld = rig.keyboard.multi (i);
        EXPECT_EQ (editedMulti (received.data, i), nowHeld) << "multi " << i;
    }

    EXPECT_EQ (editedMulti (results[0].data, 1), keyboardGlobal);
    EXPECT_EQ (rig.keyboard.blocksStored(), 129);
}

// A USB keyboard's system-exclusive message reaches the editor in several
// sequencer events; the framework joins them again.
TEST_F (ThroughSequencer, MessagesInPiecesArriveWhole)
{
    for (const size_t piece : { 3u, 16u, 64u })
    {
        SCOPED_TRACE (piece);
        const auto before = reports.results().size();
        SequencerKeyboard rig ("QZ61", "QZ61 MIDI 1", "QZ61 MIDI 1");
        rig.line.splitInto (piece);
        rig.keyboard.setCurrentMulti (7);
        ASSERT_TRUE (connect ("QZ61 MIDI 1"));

        device->setDeviceMode (true);
        EXPECT_EQ (device->getModeReplyNumber(), 7);

        reports.receiveMulti (*device, 3, false);
        ASSERT_EQ (reports.results().size(), before + 1);
        EXPECT_EQ (reports.results().back().status, "ok");
        EXPECT_EQ (reports.results().back().data, rig.keyboard.multi (3));
        device.reset();
    }
}

TEST_F (ThroughSequencer, PlayModeEventsGoBothWays)
{
    SequencerKeyboard rig ("QZ61", "QZ61 MIDI 1", "QZ61 MIDI 1");
    ASSERT_TRUE (connect ("QZ61 MIDI 1"));

    device->sendPlayEvent (0, 39, 100);
    device->sendPlayEvent (0, 39, 0);
    device->sendPlayEvent (1, 31, 64);
    device->sendPlayEvent (2, 5, 0);
    ASSERT_TRUE (rig.keyboard.waitFor (Heard::playEvent, 4, 20s));

    std::vector<std::tuple<int, int, int, int>> heard;
    for (const auto& e : rig.keyboard.playEvents())
        heard.emplace_back (e.kind, e.param, e.value, e.portKind);

    EXPECT_EQ (heard, (std::vector<std::tuple<int, int, int, int>> { { 0, 39, 100, 5 }, { 0, 39, 0, 5 }, { 1, 31, 64, 5 }, { 2, 5, 0, 5 } }));

    rig.keyboard.sendPlayEvent (0, 40, 100);
    rig.keyboard.sendPlayEvent (1, 1, 127);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return reports.incoming().size() >= 2; }, 20000));
    EXPECT_EQ (hex (reports.incoming()[0]), "F0 07 07 43 00 10 06 00 28 64 F7");
    EXPECT_EQ (hex (reports.incoming()[1]), "F0 07 07 43 00 10 06 01 01 7F F7");
}

// The keyboard's client goes in the middle of a transfer: the link notices
// at its next port refresh and ends the transfer as lost; nothing received
// is handed over, nothing sent is kept by the keyboard.
TEST_F (ThroughSequencer, AKeyboardThatVanishesMidTransferEndsItAsLostAndCanComeBack)
{
    for (const bool receiving : { true, false })
    {
        SCOPED_TRACE (receiving ? "receiving" : "sending");
        const auto before = reports.results().size();
        auto rig = std::make_unique<SequencerKeyboard> ("QZ61", "QZ61 MIDI 1", "QZ61 MIDI 1");
        ASSERT_TRUE (connect ("QZ61 MIDI 1"));
        const auto multi = editedMulti (rig->keyboard.multi (9), 9);

        // Pulled out once 30 packages have gone one way or the other.
        std::thread unplug ([&]
        {
            rig->keyboard.waitFor (receiving ? Heard::ack : Heard::packet, 30, 60s);
            rig->line.vanish();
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
        EXPECT_EQ (rig->keyboard.blocksStored(), 0);
        rig.reset();

        // Plugged in again: listed again at the next refresh, and connecting works.
        SequencerKeyboard back ("QZ61", "QZ61 MIDI 1", "QZ61 MIDI 1");
        back.keyboard.setCurrentMulti (11);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return outputIndex ("QZ61 MIDI 1") >= 0; }, 20000));
        ASSERT_TRUE (connectAgain ("QZ61 MIDI 1"));
        device->setDeviceMode (true);
        EXPECT_EQ (device->getModeReplyNumber(), 11);
        reports.receiveMulti (*device, 9, false);
        EXPECT_EQ (reports.results().back().status, "ok");
        device.reset();
    }
}
