// The keyboard link through the kernel's ALSA sequencer: the framework's
// ports (JuceMidiPortLayer) against the simulated keyboard as a sequencer
// client, as a USB keyboard is one.
#include "RealLinkFixture.h"
#include "SequencerKeyboard.h"

#include "shell/connect/PortCandidates.h"

using namespace std::chrono_literals;

namespace
{
    class ThroughSequencer : public RealLinkFixture
    {
    protected:
        ThroughSequencer() : RealLinkFixture (60000) {}

        void SetUp() override
        {
            QZ61_REQUIRE_DEVICE_NODE ("/dev/snd/seq");
        }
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
        EXPECT_EQ (device->getPorts().getPortKind(), juce::String (c.fromEditor).contains ("QZ61_") ? 6 : 5);

        device->getModeCommand().setDeviceMode (true);
        EXPECT_EQ (device->getModeCommand().getModeReplyNumber(), 42);
        EXPECT_TRUE (device->getPorts().isConnected());
        device.reset();
    }
}

TEST_F (ThroughSequencer, TheKeepAliveGoesOutWhileTheLinkIsIdle)
{
    SequencerKeyboard rig ("QZ61", "QZ61 MIDI 1", "QZ61 MIDI 1");
    ASSERT_TRUE (connect ("QZ61 MIDI 1"));

    ASSERT_TRUE (rig.keyboard.waitFor (Heard::hand, 4, 30s));
    EXPECT_TRUE (device->getPorts().isConnected());
    EXPECT_THAT (rig.keyboard.logWithout ("hand"), testing::IsEmpty());
}

// Every multi and the global block, both ways, through the real sequencer.
TEST_F (ThroughSequencer, AllMultisAndTheGlobalBlockTravelByteForByte)
{
    SequencerKeyboard rig ("QZ61", "QZ61 MIDI 1", "QZ61 MIDI 1");
    ASSERT_TRUE (connect ("QZ61 MIDI 1"));

    ASSERT_NO_FATAL_FAILURE (expectEveryBlockTravels (rig.keyboard));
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

        device->getModeCommand().setDeviceMode (true);
        EXPECT_EQ (device->getModeCommand().getModeReplyNumber(), 7);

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

    ASSERT_NO_FATAL_FAILURE (expectPlayEventsGoBothWays (rig.keyboard));
}

// The keyboard's client goes in the middle of a transfer: the link notices
// at its next port refresh and ends the transfer as lost; nothing received
// is handed over, nothing sent is kept by the keyboard.
TEST_F (ThroughSequencer, AKeyboardThatVanishesMidTransferEndsItAsLostAndCanComeBack)
{
    for (const bool receiving : { true, false })
    {
        SCOPED_TRACE (receiving ? "receiving" : "sending");
        auto rig = std::make_unique<SequencerKeyboard> ("QZ61", "QZ61 MIDI 1", "QZ61 MIDI 1");
        ASSERT_TRUE (connect ("QZ61 MIDI 1"));

        // Pulled out once 30 packages have gone one way or the other.
        ASSERT_NO_FATAL_FAILURE (expectLostWhenPulledMidTransfer (rig->keyboard, receiving, 30, [&] { rig->line.vanish(); }));
        EXPECT_EQ (rig->keyboard.blocksStored(), 0);
        rig.reset();

        // Plugged in again: listed again at the next refresh, and connecting works.
        SequencerKeyboard back ("QZ61", "QZ61 MIDI 1", "QZ61 MIDI 1");
        back.keyboard.setCurrentMulti (11);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return outputIndex ("QZ61 MIDI 1") >= 0; }, 20000));
        ASSERT_TRUE (connectAgain ("QZ61 MIDI 1"));
        device->getModeCommand().setDeviceMode (true);
        EXPECT_EQ (device->getModeCommand().getModeReplyNumber(), 11);
        reports.receiveMulti (*device, 9, false);
        EXPECT_EQ (reports.results().back().status, "ok");
        device.reset();
    }
}

// Plugged in again before the link read its port lists: the keyboard's client
// comes back under another number (the new one appears before the old one
// goes), and connecting to the place the lists still show works at once.
TEST_F (ThroughSequencer, AKeyboardPluggedInAgainConnectsBeforeTheListsAreReadAgain)
{
    auto rig = std::make_unique<SequencerKeyboard> ("QZ61", "QZ61 MIDI 1", "QZ61 MIDI 1");
    ASSERT_TRUE (connect ("QZ61 MIDI 1"));
    int answered = 0;

    for (int plug = 1; plug <= 30; ++plug)
    {
        const auto stale = outputIndex ("QZ61 MIDI 1");
        auto back = std::make_unique<SequencerKeyboard> ("QZ61", "QZ61 MIDI 1", "QZ61 MIDI 1");
        back->keyboard.setCurrentMulti (plug);
        rig->line.vanish();
        rig = std::move (back);

        device->connectOutput (stale);

        if (device->getPorts().isConnected())
        {
            device->getModeCommand().setDeviceMode (true);
            answered += device->getModeCommand().getModeReplyNumber() == plug ? 1 : 0;
        }
    }

    EXPECT_EQ (answered, 30);
}
