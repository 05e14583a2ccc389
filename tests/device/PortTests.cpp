/*
 * Tests a QZ61ADevice's port handling against FakeMidiPorts, where each test adds, removes,
 * reorders, refuses or feeds named ports with chosen identifiers. The Ports fixture builds the
 * device with no connect settle time and attaches LinkReports, and TearDown detaches the reports
 * before destroying the device. Parameter tables cover how an output pairs with an input by name,
 * and how a refresh of the port lists follows the open ports by identifier when ports vanish or
 * move. Other tests cover change notifications, sends and transfers while disconnected, unplugging
 * during a transfer, reconnecting to a keyboard whose identifiers changed, and incoming SysEx.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/MessageLoop.h"
#include "support/device/FakeMidiPorts.h"
#include "support/device/Hex.h"
#include "support/device/KeyboardRig.h"
#include "support/device/LinkReports.h"
#include "support/device/RecordingNotifier.h"
#include "device/QZ61ADevice.h"

using namespace std::chrono_literals;

namespace
{
    // Default timings except connectSettle, which is zero so connecting adds no settle delay to
    // the tests.
    LinkTimings noSettle()
    {
        LinkTimings timings;
        timings.connectSettle = 0ms;
        return timings;
    }

    // One connect case: port names in list order, the output index to connect, names that refuse
    // to open, and the expected outcome with the input index and port kind it should have when
    // connected.
    struct ConnectCase
    {
        const char* what;
        std::vector<const char*> outputs, inputs;
        int connectTo;
        std::vector<const char*> refused;
        bool connected;
        int inIndex;
        int portKind;
    };

    void PrintTo (const ConnectCase& c, std::ostream* os)    { *os << c.what; }
}

class Ports : public testing::Test
{
protected:
    // Replaces any earlier device and attaches the reports to the new one.
    QZ61ADevice& makeDevice()
    {
        device = std::make_unique<QZ61ADevice> (ports, notifier, noSettle());
        reports.listenTo (*device);
        return *device;
    }

    void TearDown() override
    {
        // Reports stop listening before the device they listen to is destroyed.
        reports.stopListening();
        device.reset();
    }

    FakeMidiPorts ports;
    LinkReports reports;
    RecordingNotifier notifier;
    std::unique_ptr<QZ61ADevice> device;
};

class Connecting : public Ports, public testing::WithParamInterface<ConnectCase> {};

TEST_P (Connecting, PairsTheOutputWithTheInputNamedLikeIt)
{
    const auto& c = GetParam();

    for (auto* name : c.outputs)  ports.addOutput (name);
    for (auto* name : c.inputs)   ports.addInput (name);
    for (auto* name : c.refused)  ports.refuseToOpen (name);

    auto& link = makeDevice();
    link.connectOutput (c.connectTo);

    EXPECT_EQ (link.getPorts().isConnected(), c.connected);
    // When the connect fails both indices must be -1, whatever the case's inIndex says.
    EXPECT_EQ (link.getPorts().getInIndex(), c.connected ? c.inIndex : -1);
    EXPECT_EQ (link.getPorts().getOutIndex(), c.connected ? c.connectTo : -1);
    // Two open ports means one input and one output; a connect failing partway must leave none.
    EXPECT_EQ (ports.openPortCount(), c.connected ? 2 : 0) << "a failed connect leaves nothing open";

    if (c.connected)
    {
        EXPECT_EQ (link.getPorts().getPortKind(), c.portKind);
        EXPECT_EQ (link.getPorts().getConnectedOutputId(), c.outputs[static_cast<size_t> (c.connectTo)]);
    }
}

// The input name is the output name with every OUT replaced by IN, so "OUTPUT OUT" becomes "INPUT
// IN" at index 1; in these cases QZ61_ names give kind 6 and others 5, and an output that refuses
// closes the input already opened.
INSTANTIATE_TEST_SUITE_P (Names, Connecting, testing::Values (
    ConnectCase { "OUT becomes IN", { "QZ61 MIDI OUT" }, { "QZ61 MIDI IN" }, 0, {}, true, 0, 5 },
    ConnectCase { "a QZ61_ port is of kind 6", { "Synth OUT", "QZ61_BLE OUT" }, { "Other", "QZ61_BLE IN" }, 1, {}, true, 1, 6 },
    ConnectCase { "every OUT is replaced", { "OUTPUT OUT" }, { "OUTPUT IN", "INPUT IN" }, 0, {}, true, 1, 5 },
    ConnectCase { "a name without OUT pairs with the same name", { "Keys" }, { "Keys" }, 0, {}, true, 0, 5 },
    ConnectCase { "the match is case-sensitive", { "Keyboard OUT" }, { "Keyboard in" }, 0, {}, false, -1, 5 },
    ConnectCase { "no such output", { "QZ61 OUT" }, { "QZ61 IN" }, 3, {}, false, -1, 5 },
    ConnectCase { "a negative index", { "QZ61 OUT" }, { "QZ61 IN" }, -1, {}, false, -1, 5 },
    ConnectCase { "the input refuses to open", { "QZ61 OUT" }, { "QZ61 IN" }, 0, { "QZ61 IN" }, false, -1, 5 },
    ConnectCase { "the output refuses: the input is closed again", { "QZ61 OUT" }, { "QZ61 IN" }, 0, { "QZ61 OUT" }, false, -1, 5 }));

TEST_F (Ports, ConnectingElsewhereClosesTheFirstPorts)
{
    ports.addOutput ("QZ61_A OUT");
    ports.addOutput ("QZ61_B OUT");
    ports.addInput ("QZ61_A IN");
    ports.addInput ("QZ61_B IN");
    auto& link = makeDevice();

    link.connectOutput (0);
    // Connecting to the second output closes both ports of the first connection.
    link.connectOutput (1);

    EXPECT_TRUE (link.getPorts().isConnected());
    EXPECT_FALSE (ports.isOutputOpen ("QZ61_A OUT"));
    EXPECT_FALSE (ports.isInputOpen ("QZ61_A IN"));
    EXPECT_TRUE (ports.isOutputOpen ("QZ61_B OUT"));
    EXPECT_TRUE (ports.isInputOpen ("QZ61_B IN"));
}

namespace
{
    // change alters the fake ports before the refresh; the rest is the expected state afterwards.
    struct RefreshCase
    {
        const char* what;
        std::function<void (FakeMidiPorts&)> change;
        bool connected;
        int inIndex, outIndex;
    };

    void PrintTo (const RefreshCase& c, std::ostream* os)    { *os << c.what; }
}

class Refreshing : public Ports, public testing::WithParamInterface<RefreshCase> {};

TEST_P (Refreshing, FollowsTheOpenPortsByIdentifier)
{
    const auto& c = GetParam();
    // Identifiers i1, i2, o1 and o2 let removals and reorderings address ports apart from their
    // names.
    ports.addInput ("Other IN", "i1");
    ports.addInput ("QZ61_K IN", "i2");
    ports.addOutput ("Other OUT", "o1");
    ports.addOutput ("QZ61_K OUT", "o2");
    auto& link = makeDevice();
    // Index 1 is QZ61_K OUT, paired with QZ61_K IN, also at index 1.
    link.connectOutput (1);
    ASSERT_TRUE (link.getPorts().isConnected());

    c.change (ports);
    link.getPorts().refreshPortLists();

    EXPECT_EQ (link.getPorts().isConnected(), c.connected);
    EXPECT_EQ (link.getPorts().getInIndex(), c.inIndex);
    EXPECT_EQ (link.getPorts().getOutIndex(), c.outIndex);
    // After a refresh the link's counts match the fake lists.
    EXPECT_EQ (link.getPorts().inputCount(), static_cast<int> (ports.availableInputs().size()));
    EXPECT_EQ (link.getPorts().outputCount(), static_cast<int> (ports.availableOutputs().size()));

    if (! c.connected)
    {
        EXPECT_FALSE (ports.isOutputOpen ("o2") && ports.isInputOpen ("i2")) << "a vanished port is closed";
        EXPECT_EQ (notifier.warnings().size(), 0);
    }
}

// Removing the ports below the open ones moves them to index 0, adding one before them moves them
// to 2, and unplugging one side disconnects while the other side keeps its index, e.g. output gone
// leaves in 1 and out -1.
INSTANTIATE_TEST_SUITE_P (Changes, Refreshing, testing::Values (
    RefreshCase { "nothing changed", [] (FakeMidiPorts&) {}, true, 1, 1 },
    RefreshCase { "the output unplugged", [] (FakeMidiPorts& p) { p.removeOutput ("o2"); }, false, 1, -1 },
    RefreshCase { "the input unplugged", [] (FakeMidiPorts& p) { p.removeInput ("i2"); }, false, -1, 1 },
    RefreshCase { "both unplugged", [] (FakeMidiPorts& p) { p.removeInput ("i2"); p.removeOutput ("o2"); }, false, -1, -1 },
    RefreshCase { "a port below the open ones removed", [] (FakeMidiPorts& p) { p.removeInput ("i1"); p.removeOutput ("o1"); }, true, 0, 0 },
    RefreshCase { "a port added before them", [] (FakeMidiPorts& p)
                  {
                      p.addInput ("New IN", "i0");
                      p.reorderInputs ({ "i0", "i1", "i2" });
                      p.addOutput ("New OUT", "o0");
                      p.reorderOutputs ({ "o0", "o1", "o2" });
                  }, true, 2, 2 },
    RefreshCase { "the lists reordered", [] (FakeMidiPorts& p) { p.reorderInputs ({ "i2", "i1" }); p.reorderOutputs ({ "o2", "o1" }); }, true, 0, 0 }));

// Unplugged and plugged in again before the link read its lists again: the
// keyboard comes back under new identifiers (as a sequencer client comes back
// with a new number), now before, now after the other ports, and connecting
// to the place the lists still show works at once, every time.
TEST_F (Ports, AKeyboardPluggedInAgainConnectsBeforeTheListsAreReadAgain)
{
    ports.addOutput ("Other OUT", "o-other");
    ports.addInput ("Other IN", "i-other");
    ports.addOutput ("QZ61_K OUT", "o0");
    ports.addInput ("QZ61_K IN", "i0");
    auto& link = makeDevice();
    int answered = 0;

    // Reads the link's lists as last read, which this loop never refreshes itself, so the index
    // can be stale.
    const auto listedAt = [&link]
    {
        for (int i = 0; i < link.getPorts().outputCount(); ++i)
            if (link.getPorts().portEntry (i, false)->portInfo.name == "QZ61_K OUT")
                return i;

        return -1;
    };

    // Each plug swaps identifiers o(plug - 1) and i(plug - 1) for o(plug) and i(plug); the first
    // plug removes the o0 and i0 added above.
    for (int plug = 1; plug <= 30; ++plug)
    {
        const auto before = juce::String (plug - 1), now = juce::String (plug);
        // Read before the swap, so it names the keyboard's place in the link's old lists.
        const auto stale = listedAt();
        ports.removeOutput ("o" + before);
        ports.removeInput ("i" + before);
        ports.addOutput ("QZ61_K OUT", "o" + now);
        ports.addInput ("QZ61_K IN", "i" + now);

        // Odd plugs put the new keyboard before the other ports and even plugs leave it after, so
        // the stale index keeps landing on a position the fake lists now give to the other port.
        if (plug % 2 == 1)
        {
            ports.reorderOutputs ({ "o" + now, "o-other" });
            ports.reorderInputs ({ "i" + now, "i-other" });
        }

        SimulatedKeyboard keyboard (ports, "o" + now, "i" + now);
        // Each simulated keyboard answers EDIT with its own plug number.
        keyboard.setCurrentMulti (plug);
        link.connectOutput (stale);

        if (link.getPorts().isConnected())
        {
            link.getModeCommand().setDeviceMode (true);
            // Counts only a connection whose EDIT came back with this plug's number, proving it
            // reached the new keyboard.
            answered += link.getModeCommand().getModeReplyNumber() == plug ? 1 : 0;
        }

        EXPECT_THAT (keyboard.surprises(), testing::IsEmpty());
    }

    EXPECT_EQ (answered, 30);
    // Every earlier keyboard's ports were closed; only the last pair stays open.
    EXPECT_EQ (ports.openPortCount(), 2) << "the last keyboard's ports";
}

TEST_F (Ports, OpenPortsStayOpenAcrossRefreshes)
{
    ports.addInput ("QZ61_K IN");
    ports.addOutput ("QZ61_K OUT");
    auto& link = makeDevice();
    link.connectOutput (0);

    // Refreshing with nothing changed must not close or reopen the open pair.
    for (int i = 0; i < 3; ++i)
        link.getPorts().refreshPortLists();

    EXPECT_TRUE (link.getPorts().isConnected());
    EXPECT_TRUE (ports.isInputOpen ("QZ61_K IN"));
    EXPECT_TRUE (ports.isOutputOpen ("QZ61_K OUT"));
    EXPECT_EQ (link.getPorts().portEntry (0, false)->portInfo.name, "QZ61_K OUT");
    // The output list holds exactly one entry.
    EXPECT_EQ (link.getPorts().portEntry (1, false), nullptr);
}

TEST_F (Ports, TheTimerRereadsThePortLists)
{
    auto& link = makeDevice();
    EXPECT_EQ (link.getPorts().outputCount(), 0);

    ports.addOutput ("Late OUT");
    ports.addInput ("Late IN");

    // No test code refreshes here; the link's own timer has to find the new ports within 3 s of
    // pumping.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return link.getPorts().outputCount() == 1 && link.getPorts().inputCount() == 1; }, 3000));
}

namespace
{
    // Counts the change messages of the link's ports, each on the message thread.
    class ListChanges final : private juce::ChangeListener
    {
    public:
        // Registers on construction and unregisters in the destructor, so it must not outlive the
        // watched ports.
        explicit ListChanges (LinkPorts& watched) : ports (watched)    { ports.addChangeListener (this); }
        ~ListChanges() override                                         { ports.removeChangeListener (this); }

        int heard = 0;
        bool allOnTheMessageThread = true;

    private:
        // Records whether every callback ran on the message thread, whatever thread triggered the
        // change.
        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            ++heard;
            allOnTheMessageThread = allOnTheMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
        }

        LinkPorts& ports;
    };
}

// Whoever follows the port lists hears of each refresh that changed either
// of them, on the message thread, and of none that changed nothing.
TEST_F (Ports, ListenersHearOfEachChangeOfThePortLists)
{
    ports.addOutput ("QZ61_K OUT");
    ports.addInput ("QZ61_K IN");
    auto& link = makeDevice();
    ListChanges changes (link.getPorts());

    struct Step
    {
        const char* what;
        std::function<void()> change;
        int heard;
    };

    // heard is cumulative: an added output makes 1, an added input 2, no change keeps 2,
    // reordering alone makes 3, a removal 4.
    const Step steps[] =
    {
        { "nothing changed", [] {}, 0 },
        { "an output added", [&] { ports.addOutput ("Synth OUT"); }, 1 },
        { "an input added", [&] { ports.addInput ("Synth IN"); }, 2 },
        { "the same again", [] {}, 2 },
        { "the outputs reordered", [&] { ports.reorderOutputs ({ "Synth OUT", "QZ61_K OUT" }); }, 3 },
        { "an input removed", [&] { ports.removeInput ("Synth IN"); }, 4 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.change();

        // Read from another thread, as a connect's second look does.
        std::thread refresh ([&] { link.getPorts().refreshPortLists(); });
        refresh.join();

        // Delivers the queued change messages before the count is read.
        ASSERT_TRUE (deliverPostedMessages());
        EXPECT_EQ (changes.heard, step.heard);
    }

    EXPECT_TRUE (changes.allOnTheMessageThread);
}

TEST_F (Ports, SendingWhileNotConnectedShowsTheWarningAndSendsNothing)
{
    ports.addOutput ("QZ61_K OUT");
    ports.addInput ("QZ61_K IN");
    auto& link = makeDevice();

    link.getOutbox().send ({ 0xF0, 0x7E, 0x10, 0x7B, 0x00, 0xF7 });
    link.getPlayEvents().sendPlayEvent (0, 10, 100);
    link.getModeCommand().setDeviceMode (false);

    // Two warnings, one for the outbox send and one for PLAY; the Play Mode event adds none.
    EXPECT_EQ (notifier.warnings(), juce::StringArray ({ "Device is lost.", "Device is lost." }))
        << "Send and the PLAY command warn; a Play Mode event stays silent";
    EXPECT_TRUE (ports.sentMessages().empty());
}

TEST_F (Ports, ATransferWhileNotConnectedReportsTheLostDevice)
{
    auto& link = makeDevice();
    MidiBytes block (8192, 0);

    reports.sendMulti (link, block.data(), 9, true);
    reports.receiveGlobal (link);

    const auto results = reports.results();
    // Both transfers still report a result, each with the lost status; the receive carries no data
    // and the claim stays free.
    ASSERT_EQ (results.size(), 2u);
    EXPECT_EQ (results[0].kind, LinkReports::Kind::push);
    EXPECT_EQ (results[0].status, "Device is lost.");
    EXPECT_EQ (results[1].kind, LinkReports::Kind::globalPop);
    EXPECT_EQ (results[1].status, "Device is lost.");
    EXPECT_FALSE (results[1].hasData);
    EXPECT_FALSE (link.getClaim().isHeld());
}

// The port lists are not re-read while a transfer holds the link, so a
// keyboard unplugged in the middle of one is found missing when it stops
// answering: the transfer ends as lost, not as a busy keyboard after retries.
TEST (Unplugging, AKeyboardUnpluggedDuringATransferEndsItAsLost)
{
    // Each direction runs on a fresh rig.
    for (const bool receiving : { true, false })
    {
        SCOPED_TRACE (receiving ? "receiving" : "sending");
        KeyboardRig rig;
        ASSERT_TRUE (rig.connect());
        const auto heard = receiving ? SimulatedKeyboard::Heard::ack : SimulatedKeyboard::Heard::packet;
        // The fault silences the keyboard's answers to the messages it names; the thread below
        // waits until eleven of them have been heard, then removes both ports.
        rig.keyboard.addFault ({ heard, 10, 1000, SimulatedKeyboard::Fault::Kind::noAnswer });

        std::thread unplug ([&]
        {
            rig.keyboard.waitFor (heard, 11, std::chrono::seconds (20));
            // The default rig's port names.
            rig.ports.removeOutput ("QZ61_Editor OUT");
            rig.ports.removeInput ("QZ61_Editor IN");
        });

        const MidiBytes block (8192, 0x11);

        if (receiving)
            rig.receiveMulti (9, false);
        else
            rig.sendMulti (block.data(), 9, false);

        unplug.join();
        const auto results = rig.reports.results();
        // Exactly one result: lost, without data, disconnected, claim released, and no block
        // stored on the keyboard.
        ASSERT_EQ (results.size(), 1u);
        EXPECT_EQ (results[0].status, "Device is lost.");
        EXPECT_FALSE (results[0].hasData);
        EXPECT_FALSE (rig.device->getPorts().isConnected());
        EXPECT_FALSE (rig.device->getClaim().isHeld());
        EXPECT_EQ (rig.keyboard.blocksStored(), 0);
        EXPECT_THAT (rig.keyboard.surprises(), testing::IsEmpty());
    }
}

TEST_F (Ports, IncomingSysExReachesTheOwnerOnTheInputThreadUpToItsF7)
{
    ports.addOutput ("QZ61_K OUT");
    ports.addInput ("QZ61_K IN");
    auto& link = makeDevice();
    link.connectOutput (0);

    // A note-on is not SysEx and never reaches the owner; the bytes after F7 in the second frame
    // are dropped.
    ports.deliver ("QZ61_K IN", { 0x90, 0x3C, 0x64 });
    ports.deliver ("QZ61_K IN", { 0xF0, 0x07, 0x07, 0x43, 0x00, 0x10, 0x06, 0x00, 0x27, 0x64, 0xF7, 0x01, 0x02 });
    ports.deliver ("QZ61_K IN", { 0xF0, 0xF7 });

    ASSERT_TRUE (pumpMessagesUntil ([&] { return reports.incoming().size() >= 2; }, 2000));
    const auto incoming = reports.incoming();
    ASSERT_EQ (incoming.size(), 2u) << "the note never reaches the owner";
    EXPECT_EQ (hex (incoming[0]), "F0 07 07 43 00 10 06 00 27 64 F7");
    EXPECT_EQ (hex (incoming[1]), "F0 F7");
    // The report came from another thread, the input thread, not from the test's thread.
    EXPECT_NE (reports.reports().front().thread, std::this_thread::get_id());
}
