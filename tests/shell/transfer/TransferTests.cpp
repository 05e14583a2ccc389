// The Device menu's transfers against the simulated keyboard: the progress
// box, the one result message, closing, and what the image holds afterwards.
#include "KeyboardShell.h"

using namespace KeyboardTesting;
using namespace ShellTesting;

namespace
{
    // One multi send as the keyboard heard it: whether the editor flagged it as the current multi,
    // and the multi's number.
    struct Request
    {
        bool current;
        int number;
    };

    // The multi requests the editor sent to the keyboard, in order.
    std::vector<Request> multiSendRequests (const FakeMidiPorts& ports)
    {
        std::vector<Request> requests;

        for (const auto& sent : ports.sentMessages())
        {
            const auto& m = sent.bytes;

            // Only 15-byte messages with these fixed bytes and the "MUL " tag at offsets 6 to 9
            // count. Byte 10 equal to 1 marks the current multi, and bytes 11 to 13 are the number
            // as three ASCII digits, so '0', '4', '2' give 0 * 100 + 4 * 10 + 2 = 42.
            if (m.size() == 15 && m[2] == 0x10 && m[4] == 0x03 && std::string (m.begin() + 6, m.begin() + 10) == "MUL ")
                requests.push_back ({ m[10] == 1, (m[11] - '0') * 100 + (m[12] - '0') * 10 + (m[13] - '0') });
        }

        return requests;
    }

    class Transfers : public KeyboardShell
    {
    protected:
        // Snapshot of the editor's image taken by startWith, so tests can tell what a transfer
        // changed.
        std::unique_ptr<SettingsImage> before;

        // Connects, chooses the current multi, then snapshots the image. The snapshot must come
        // last so that it already holds the chosen current multi.
        void startWith (int currentMulti, bool developMode = false)
        {
            startConnected (developMode);
            ShellTesting::makeMultiCurrent (*main, currentMulti);
            before = std::make_unique<SettingsImage> (ShellTesting::currentImageOf (*main));
        }

        // The transfer ended in exactly this one message, its overlay went and closing is allowed again.
        void expectOneResult (const juce::String& message)
        {
            ASSERT_TRUE (waitForTransferEnd());
            // The extra pumping gives a second, unwanted message time to appear, so the check
            // below catches it instead of passing early.
            pumpMessages (30);
            EXPECT_EQ (boxes->shown, juce::StringArray ("Info:" + message));
            // Closing the window is refused when the transfer starts and allowed again when it
            // ends, in that order and once each.
            EXPECT_EQ (closeAllowedCalls, (std::vector<bool> { false, true }));
            pressOk();
            // OK closes the single box, so nothing may remain on screen.
            EXPECT_TRUE (ShellTesting::noBoxShown (*main));
        }

        // Every package answered a little late: a multi takes a fifth of a second.
        void slowDown()
        {
            // Both the acknowledgements and the data packets are delayed from the first occurrence
            // on; 1 << 20 occurrences outlast any transfer in these tests.
            addFaults ({ { Heard::ack, 0, 1 << 20, FaultKind::late, 2ms }, { Heard::packet, 0, 1 << 20, FaultKind::late, 2ms } });
        }

        // True when the current image still holds the snapshot's bytes for the multi at this
        // index.
        bool multiAsBefore (int index) const
        {
            return bytesOf (ShellTesting::currentImageOf (*main).bank.multis[index]) == bytesOf (before->bank.multis[index]);
        }
    };
}

namespace
{
    struct MenuItemCase
    {
        // Device menu item from 1 to 6. Odd items receive and even items send; 1 and 2 are the
        // global settings, 3 and 4 the current multi, and 5 and 6 all multis.
        int item;
        const char* message;
    };

    // Each menu item with the single info message it must end in. Receiving and sending all multis
    // share the texts of the current-multi items.
    const MenuItemCase menuItems[] =
    {
        { 1, "Receive global data completed." },
        { 2, "Send global data completed." },
        { 3, "Receive multi data completed." },
        { 4, "Send multi data completed." },
        { 5, "Receive multi data completed." },
        { 6, "Send multi data completed." },
    };

    // Names a case in test output by its item number alone.
    void PrintTo (const MenuItemCase& c, std::ostream* os)    { *os << "item " << c.item; }

    class EveryMenuItem : public Transfers,
                          public testing::WithParamInterface<MenuItemCase>
    {};
}

TEST_P (EveryMenuItem, EndsInItsMessage)
{
    // Not multi 2, whose send is refused as a factory multi outside develop mode, so item 4 goes
    // through here.
    constexpr int current = 12;
    const auto c = GetParam();
    startWith (current);

    // The first answer comes a little late, so that even the global block's
    // transfer is still running when the menu has returned.
    addFaultsFromNow ({ { Heard::request, 0, 1, FaultKind::late, 100ms } });

    chooseFromDeviceMenu (c.item);
    ASSERT_NE (ShellTesting::progressBoxOf (*main), nullptr);
    // The safe pointer turns null once the box component is deleted, so checking it after the
    // result proves the box was destroyed, not just hidden.
    const juce::Component::SafePointer<ProcessComponent> shownBox (ShellTesting::progressBoxOf (*main));
    // The progress box is a child of the window's box overlay.
    EXPECT_EQ (ShellTesting::progressBoxOf (*main)->getParentComponent(), ShellTesting::boxOverlayOf (*main));
    // Odd items must show the receiving title and even items the sending one.
    EXPECT_EQ (ShellTesting::progressBoxOf (*main)->getTitleLabel().getText(),
               c.item % 2 == 1 ? "Receiving data now, please wait......" : "Sending data now, please wait......");

    expectOneResult (c.message);
    EXPECT_EQ (shownBox, nullptr);

    switch (c.item)
    {
        case 1:
            // Receiving global settings takes the keyboard's global block into the image.
            EXPECT_EQ (globalOf (ShellTesting::currentImageOf (*main)), keyboard->global());
            // Only the first GlobalBlock::transmitted bytes come from the keyboard; the rest, up
            // to GlobalBlock::size, must keep the values they had before the transfer.
            EXPECT_TRUE (std::equal (ShellTesting::currentImageOf (*main).global.bytes + GlobalBlock::transmitted, ShellTesting::currentImageOf (*main).global.bytes + GlobalBlock::size,
                                     before->global.bytes + GlobalBlock::transmitted));
            // A receive leaves the working copy on disk as it was.
            EXPECT_TRUE (sameSettings (*imageFromFile (workingCopy()), *before));
            break;

        case 2:
            EXPECT_EQ (keyboard->global(), globalOf (ShellTesting::currentImageOf (*main)));
            // A global send stores exactly one block on the keyboard.
            EXPECT_EQ (keyboard->blocksStored(), 1);
            break;

        case 3:
            EXPECT_EQ (bytesOf (ShellTesting::currentImageOf (*main).bank.multis[current]), keyboardMulti (current));

            // Only the current multi, 12, may change; every other multi must equal the snapshot.
            for (int i = 0; i < MultiBank::capacity; ++i)
                EXPECT_TRUE (i == current || multiAsBefore (i)) << i;
            break;

        case 4:
            EXPECT_EQ (keyboard->multi (current), bytesOf (ShellTesting::currentImageOf (*main).bank.multis[current]));
            EXPECT_EQ (keyboard->blocksStored(), 1);
            // There must be one send request, flagged as current, and the working copy on disk now
            // matches the image that was sent.
            ASSERT_EQ (multiSendRequests (*ports).size(), 1u);
            EXPECT_TRUE (multiSendRequests (*ports)[0].current);
            EXPECT_TRUE (sameSettings (*imageFromFile (workingCopy()), ShellTesting::currentImageOf (*main)));
            break;

        case 5:
            // Receiving all multis replaces each one with the keyboard's, while the global
            // settings stay those of the snapshot.
            for (int i = 0; i < MultiBank::capacity; ++i)
                EXPECT_EQ (bytesOf (ShellTesting::currentImageOf (*main).bank.multis[i]), keyboardMulti (i)) << i;

            EXPECT_EQ (globalOf (ShellTesting::currentImageOf (*main)), globalOf (*before));
            break;

        case 6:
        {
            // Every multi is stored, one block each.
            EXPECT_EQ (keyboard->blocksStored(), MultiBank::capacity);

            for (int i = 0; i < MultiBank::capacity; ++i)
                EXPECT_EQ (keyboard->multi (i), bytesOf (ShellTesting::currentImageOf (*main).bank.multis[i])) << i;

            // The factory multis too, only the current one flagged as current.
            const auto requests = multiSendRequests (*ports);
            // The requests go out in multi order, so the request at index i carries number i, and
            // only index 12 is flagged.
            ASSERT_EQ (requests.size(), 128u);

            for (int i = 0; i < MultiBank::capacity; ++i)
            {
                EXPECT_EQ (requests[static_cast<size_t> (i)].number, i);
                EXPECT_EQ (requests[static_cast<size_t> (i)].current, i == current) << i;
            }
            break;
        }

        default:
            // Any table item without its own checks fails here instead of passing unchecked.
            FAIL();
    }
}

INSTANTIATE_TEST_SUITE_P (DeviceMenu, EveryMenuItem, testing::ValuesIn (menuItems),
                          [] (const testing::TestParamInfo<MenuItemCase>& param) { return "item" + std::to_string (param.param.item); });

TEST_F (Transfers, AFactoryMultiIsSentOnlyInDevelopMode)
{
    // With develop mode off, multi 2 is refused as a factory multi.
    startWith (2);
    chooseFromDeviceMenu (4);
    expectOneResult ("The factory multi can not be sent to device.");
    // The refusal comes before any send request and without a progress box.
    EXPECT_TRUE (multiSendRequests (*ports).empty());
    EXPECT_EQ (ShellTesting::progressBoxOf (*main), nullptr);

    // A fresh rig, so the second run starts from a new window and keyboard, this time in develop
    // mode.
    freshRig();
    startWith (2, true);
    chooseFromDeviceMenu (4);
    expectOneResult ("Send multi data completed.");
    EXPECT_EQ (keyboard->multi (2), bytesOf (ShellTesting::currentImageOf (*main).bank.multis[2]));
}

TEST_F (Transfers, TheMenuHoldsTheTransferItemsOnlyWhileConnected)
{
    startShell();
    // The menu's items are recorded, joined by '|'; before any connection only Connect is offered.
    chooseFromDeviceMenu (-1);
    EXPECT_EQ (dialogs->takeAsked(), std::vector<juce::String> { "menu:Device:Connect" });

    // The connection's change to Edit Mode covers the window while it runs.
    ASSERT_TRUE (connectTo (outputName));
    chooseFromDeviceMenu (-1);
    // Once connected, the six transfer items follow Connect in the order of items 1 to 6.
    EXPECT_EQ (dialogs->takeAsked(), std::vector<juce::String> {
        "menu:Device:Connect|Receive Global Settings|Send Global Settings|Receive Current Multi|"
        "Send Current Multi|Receive All Multis|Send All Multis" });
}

//==============================================================================
// Faults of the keyboard: each transfer still ends in exactly one message.

namespace
{
    struct FaultCase
    {
        // Names the instance both in test output and in its generated test name.
        const char* name;
        int item;
        // Each fault gives what the simulated keyboard heard, from which occurrence and for how
        // many, and its reaction; late faults also carry the delay.
        std::vector<Fault> faults;
        const char* message;
        // Whether the data reaches its destination: the keyboard for sends, the image for
        // receives.
        bool dataArrives;
    };

    // Three refusals of one package are overcome, but six are not; a global send then reports busy
    // or cancelled where a multi send reports failure. One bad checksum on a receive is overcome,
    // twenty in a row are not, and a keyboard that stops answering ends the receive in failure.
    const FaultCase faultCases[] =
    {
        { "LateAnswersWithinTheTimeOut", 4, { { Heard::packet, 0, 10, FaultKind::late, 20ms } }, "Send multi data completed.", true },
        { "OneAnswerTooLate", 4, { { Heard::packet, 40, 1, FaultKind::late, 400ms } }, "Send multi data completed.", true },
        { "APackageRefusedThreeTimes", 4, { { Heard::packet, 10, 3, FaultKind::nak } }, "Send multi data completed.", true },
        { "APackageRefusedSixTimes", 4, { { Heard::packet, 10, 6, FaultKind::nak } }, "Send multi data failed.", false },
        { "TheHeaderRefused", 4, { { Heard::header, 0, 1, FaultKind::nak } }, "Send multi data failed.", false },
        { "TheKeyboardCancelsASend", 4, { { Heard::packet, 5, 1, FaultKind::cancel } }, "Send multi data failed.", false },
        { "TheKeyboardCancelsAGlobalSend", 2, { { Heard::packet, 0, 1, FaultKind::cancel } }, "Transmission cancelled.", false },
        { "AGlobalPackageRefusedSixTimes", 2, { { Heard::packet, 1, 6, FaultKind::nak } }, "Device is busy, transmission cancelled.", false },
        { "APacketWithABadChecksum", 3, { { Heard::ack, 20, 1, FaultKind::badChecksum } }, "Receive multi data completed.", true },
        { "EveryPacketWithABadChecksum", 3, { { Heard::ack, 20, 20, FaultKind::badChecksum }, { Heard::nak, 0, 20, FaultKind::badChecksum } },
          "Receive multi data failed.", false },
        { "EveryGlobalPacketWithABadChecksum", 1, { { Heard::ack, 0, 20, FaultKind::badChecksum }, { Heard::nak, 0, 20, FaultKind::badChecksum } },
          "Device is busy, transmission cancelled.", false },
        { "TheKeyboardFallsSilent", 3, { { Heard::ack, 30, 20, FaultKind::noAnswer }, { Heard::nak, 0, 20, FaultKind::noAnswer } },
          "Receive multi data failed.", false },
    };

    // Names a case in test output by its name.
    void PrintTo (const FaultCase& c, std::ostream* os)       { *os << c.name; }

    class KeyboardFault : public Transfers,
                          public testing::WithParamInterface<FaultCase>
    {};
}

// Each transfer still ends in exactly one message, and the image holds what arrived whole.
TEST_P (KeyboardFault, EndsInOneMessageAndLeavesTheImageWhole)
{
    constexpr int current = 30;
    const auto& c = GetParam();
    addFaults (c.faults);
    startWith (current);
    // The keyboard's multi before the send, so a failed send can be shown to have left it
    // untouched.
    const auto keyboardBefore = keyboard->multi (current);

    chooseFromDeviceMenu (c.item);
    expectOneResult (c.message);

    switch (c.item)
    {
        case 1:
            // Exactly one of the two holds: the image took the keyboard's global block if the data
            // arrived, and kept the snapshot's otherwise.
            EXPECT_EQ (globalOf (ShellTesting::currentImageOf (*main)) == keyboard->global(), c.dataArrives);
            EXPECT_EQ (globalOf (ShellTesting::currentImageOf (*main)) == globalOf (*before), ! c.dataArrives);
            break;
        case 2:
            // A failed global send stores no block at all.
            EXPECT_EQ (keyboard->blocksStored(), c.dataArrives ? 1 : 0);
            break;
        case 3:
            // A failed receive leaves the current multi as in the snapshot; nothing partial is
            // stored.
            EXPECT_EQ (bytesOf (ShellTesting::currentImageOf (*main).bank.multis[current]), c.dataArrives ? keyboardMulti (current) : bytesOf (before->bank.multis[current]));
            break;
        case 4:
            EXPECT_EQ (keyboard->multi (current), c.dataArrives ? bytesOf (ShellTesting::currentImageOf (*main).bank.multis[current]) : keyboardBefore);
            break;
        default:
            FAIL();
    }

    // After every fault the link must be free for the next exchange.
    expectTheLinkFree();
}

INSTANTIATE_TEST_SUITE_P (Transfers, KeyboardFault, testing::ValuesIn (faultCases),
                          [] (const testing::TestParamInfo<FaultCase>& param) { return std::string (param.param.name); });

TEST_F (Transfers, AReceivedMultiIsStoredOnlyWhenItIsWhole)
{
    constexpr int current = 40;

    struct Case
    {
        const char* name;
        std::function<void (MidiBytes&)> spoil;
    };

    // Each case spoils one byte, and the XORs flip bits so the byte always differs from what it
    // was. firstZone + 2 * ZoneBlock::size is the start of the zone at index 2, the third.
    const Case cases[] =
    {
        { "a wrong multi checksum", [] (MidiBytes& m) { m[BlockHeader::checksum] ^= 0x10; } },
        { "a wrong zone checksum", [] (MidiBytes& m) { m[MultiBlock::firstZone + 2 * ZoneBlock::size + BlockHeader::checksum] ^= 0x01; } },
        { "a wrong setting byte", [] (MidiBytes& m) { m[MultiBlock::firstZone + 3 * ZoneBlock::size + 100] ^= 0x20; } },
        { "no MULT tag", [] (MidiBytes& m) { m[0] = 'm'; } },
        { "no ZONE tag in zone 3", [] (MidiBytes& m) { m[MultiBlock::firstZone + 2 * ZoneBlock::size + 1] = 'X'; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh rig per case, so a multi spoilt by an earlier case does not carry over.
        freshRig();
        auto spoilt = keyboardMulti (current);
        c.spoil (spoilt);

        // The checksums still fit where the spoilt byte is a tag.
        MultiBlock block {};
        // Copies the spoilt bytes into a block so multiChecksum can work on it; the keyboard then
        // gets the block's bytes.
        std::memcpy (&block, spoilt.data(), MultiBlock::size);
        if (juce::String (c.name).contains ("tag"))
            multiChecksum (block);
        keyboard->setMulti (current, bytesOf (block));

        // The snapshot holds the editor's image, which the spoilt multi must not reach.
        startWith (current);
        chooseFromDeviceMenu (3);
        expectOneResult ("Receive multi data failed.");
        // Nothing of the spoilt multi may land in the image.
        EXPECT_TRUE (multiAsBefore (current));
    }
}

TEST_F (Transfers, ReceiveAllStopsAtASpoiltMultiKeepingWhatCameBefore)
{
    auto spoilt = keyboardMulti (20);
    // Flips one bit within the zones of multi 20, without mending any checksum.
    spoilt[MultiBlock::firstZone + 10] ^= 0x01;
    keyboard->setMulti (20, spoilt);

    startWith (0);
    chooseFromDeviceMenu (5);
    expectOneResult ("Receive multi data failed.");

    // Multis 0 to 19 arrived whole; 20 and every later one keep the snapshot's bytes.
    for (int i = 0; i < MultiBank::capacity; ++i)
        EXPECT_EQ (bytesOf (ShellTesting::currentImageOf (*main).bank.multis[i]), i < 20 ? keyboardMulti (i) : bytesOf (before->bank.multis[i])) << i;

    // The keyboard heard 21 requests, for multis 0 to 20, and none after the spoilt one.
    EXPECT_EQ (keyboard->countOf (Heard::request), 21);
}

TEST_F (Transfers, UnpluggedMidTransferEndsInTheFailure)
{
    struct Case
    {
        const char* name;
        int item;
        // How many multi requests the keyboard must have heard before the ports are removed.
        int unplugAfterRequests;
        const char* message;
    };

    const Case cases[] =
    {
        { "receiving all multis", 5, 4, "Receive multi data failed." },
        { "sending all multis", 6, 4, "Send multi data failed." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        freshRig();
        startWith (0);

        // A slow keyboard: the ports vanish in the middle of a multi.
        slowDown();
        chooseFromDeviceMenu (c.item);
        // Waits for the fourth request, so the transfer is under way when both ports vanish.
        ASSERT_TRUE (pumpUntilHeard (Heard::request, c.unplugAfterRequests));
        ports->removeOutput (outputName);
        ports->removeInput (inputName);

        expectOneResult (c.message);
        const int requests = keyboard->countOf (Heard::request);
        // Requests may go on arriving until the unplugging, so only a lower bound holds.
        EXPECT_GE (requests, c.unplugAfterRequests);

        // Whole multis up to the unplugging, nothing of the rest.
        for (int i = 0; i < MultiBank::capacity && c.item == 5; ++i)
            EXPECT_TRUE (bytesOf (ShellTesting::currentImageOf (*main).bank.multis[i]) == keyboardMulti (i) || multiAsBefore (i)) << i;

        // Plugged in again once the window has seen it gone, the link takes
        // the next exchange.
        ASSERT_TRUE (candidatesListed (0));
        ports->addInput (inputName);
        ports->addOutput (outputName);
        // One candidate listed again means the window has seen the ports return.
        ASSERT_TRUE (candidatesListed (1));
        expectTheLinkFree();
    }
}

TEST_F (Transfers, TheMainBarCountsMultisAndTheSubBarPackages)
{
    slowDown();
    startWith (0);
    chooseFromDeviceMenu (6);
    // After the third request, two multis have been sent whole.
    ASSERT_TRUE (pumpUntilHeard (Heard::request, 3));

    auto* box = ShellTesting::progressBoxOf (*main);
    ASSERT_NE (box, nullptr);
    // Within the third multi: two multis counted, its packages under way.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return box->getSubProgress() > 0.3 && box->getSubProgress() < 0.9; }));
    // The main bar counts finished multis: 2 of 128 gives 2.0 / 128.0, about 0.0156.
    EXPECT_DOUBLE_EQ (box->getMainProgress(), 2.0 / 128.0);

    pressCancel();
    expectOneResult ("Transmission cancelled.");
}

//==============================================================================
// Cancel and the stall watch.

TEST_F (Transfers, CancelDuringSendAllMultisStopsTheWholeJob)
{
    slowDown();
    startWith (0);
    chooseFromDeviceMenu (6);
    ASSERT_TRUE (pumpUntilHeard (Heard::request, 3));
    pressCancel();

    expectOneResult ("Transmission cancelled.");
    const auto requests = keyboard->countOf (Heard::request);
    // At most one request beyond the three heard before the cancel may have gone out, and the
    // keyboard must have been told of the cancel.
    EXPECT_LE (requests, 4);
    EXPECT_GE (keyboard->countOf (Heard::cancel), 1);

    // The job has ended: nothing more goes out for it.
    EXPECT_EQ (keyboard->countOf (Heard::request), requests);
    expectTheLinkFree();
}

TEST_F (Transfers, CancelDuringReceiveKeepsEveryMultiWhole)
{
    slowDown();
    startWith (0);
    chooseFromDeviceMenu (5);
    ASSERT_TRUE (pumpUntilHeard (Heard::request, 6));
    pressCancel();
    expectOneResult ("Transmission cancelled.");

    // Counts multis that came whole; each multi must be either whole or untouched, never partial.
    int received = 0;

    for (int i = 0; i < MultiBank::capacity; ++i)
    {
        const bool arrived = bytesOf (ShellTesting::currentImageOf (*main).bank.multis[i]) == keyboardMulti (i);
        EXPECT_TRUE (arrived || multiAsBefore (i)) << i;
        received += arrived ? 1 : 0;
    }

    // After a cancel at the sixth request, five multis are surely complete, and the sixth may or
    // may not have finished.
    EXPECT_GE (received, 5);
    EXPECT_LE (received, 6);
}

TEST_F (Transfers, ASilentKeyboardIsCancelledByTheStallWatchThenPutBackIntoEditMode)
{
    // The stall watch fires after 600 ms, and no request is ever answered.
    stallMs = 600;
    addFaults ({ { Heard::request, 0, 1000, FaultKind::noAnswer } });
    startWith (20);

    // The connection's own "EDIT" was answered; from now on the keyboard is silent.
    const int editsBefore = keyboard->countOf (Heard::edit);
    addFaultsFromNow ({ { Heard::edit, 0, 10, FaultKind::noAnswer } });

    chooseFromDeviceMenu (4);
    // Waits up to 20 seconds for the first message box.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! boxes->shown.isEmpty(); }, 20000));

    // The result shows before the mode command's retries are over: they run off the message thread.
    EXPECT_EQ (boxes->shown, juce::StringArray ("Info:Transmission cancelled."));
    // Fewer mode commands than the link's attempts have been heard, so the message came before the
    // retries ended.
    EXPECT_LT (keyboard->countOf (Heard::edit) - editsBefore, linkTimings.modeAttempts);
    EXPECT_EQ (closeAllowedCalls, (std::vector<bool> { false, true }));

    // The command follows the cancel; failing, it shows the link's own warning.
    ASSERT_TRUE (pumpUntilHeard (Heard::edit, editsBefore + linkTimings.modeAttempts));
    // The second box is the link's warning, once every mode attempt went unanswered.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return boxes->shown.size() == 2; }));
    EXPECT_EQ (boxes->shown[1], "Warning:Device is busy, please restart it and try again.");

    const auto log = keyboard->log();
    // The first cancel in the keyboard's log must come before the first edit found from position
    // editsBefore on.
    const auto cancelAt = std::find (log.begin(), log.end(), "can");
    const auto editAt = std::find (log.begin() + editsBefore, log.end(), "edit");
    EXPECT_LT (cancelAt - log.begin(), editAt - log.begin());
    // Apart from requests and edits, the keyboard heard exactly one thing: a single cancel.
    EXPECT_TRUE (without (without (log, "req"), "edit") == std::vector<std::string> { "can" });
}

TEST_F (Transfers, AStallOnAnAnsweringKeyboardSendsItsModeCommand)
{
    // Requests go unanswered but mode commands are answered, so one more edit after the cancel is
    // enough and the connection stays.
    stallMs = 500;
    addFaults ({ { Heard::request, 0, 1000, FaultKind::noAnswer } });
    startWith (20);
    const int editsBefore = keyboard->countOf (Heard::edit);

    chooseFromDeviceMenu (2);
    expectOneResult ("Transmission cancelled.");
    ASSERT_TRUE (pumpUntilHeard (Heard::edit, editsBefore + 1));
    EXPECT_TRUE (deviceMenuShowsConnected());
}

//==============================================================================

TEST_F (Transfers, AnEarlierJobDecidesNothingOfTheNext)
{
    // A refusal first, to show that it does not affect the steps that follow.
    startWith (2);
    chooseFromDeviceMenu (4);
    expectOneResult ("The factory multi can not be sent to device.");

    struct Step
    {
        int current;
        int item;
        std::vector<Fault> faults;
        const char* message;
    };

    // Failure and success alternate on the same multi, then a factory refusal falls between two
    // successful sends; each step must end in its own message only.
    const Step steps[] =
    {
        { 25, 3, { { Heard::ack, 10, 1, FaultKind::badChecksum }, { Heard::nak, 0, 8, FaultKind::badChecksum } }, "Receive multi data failed." },
        { 25, 3, {}, "Receive multi data completed." },
        { 25, 4, { { Heard::packet, 3, 6, FaultKind::nak } }, "Send multi data failed." },
        { 25, 4, {}, "Send multi data completed." },
        { 2, 4, {}, "The factory multi can not be sent to device." },
        { 26, 4, {}, "Send multi data completed." },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.message);
        ShellTesting::makeMultiCurrent (*main, step.current);
        addFaultsFromNow (step.faults);
        // expectOneResult checks the whole lists, so the previous step's entries are cleared.
        closeAllowedCalls.clear();
        boxes->shown.clear();
        chooseFromDeviceMenu (step.item);
        expectOneResult (step.message);
    }
}

TEST_F (Transfers, TheLinksWarningsShowInTheEditorsMessageBox)
{
    // The link's own mode command, for the connection's change to Edit
    // Mode, gets no answer: its warning follows the change's wait box.
    startWith (20);
    // From here on the keyboard does not answer mode commands.
    addFaultsFromNow ({ { Heard::edit, 0, 10, FaultKind::noAnswer } });
    // Connecting again starts the change to Edit Mode, whose wait box is the first of the two
    // boxes.
    ASSERT_TRUE (connectTo (outputName));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return boxes->shown.size() == 2; }));
    EXPECT_EQ (boxes->shown, juce::StringArray ({ "Wait:Changing mode now, please wait......",
                                                  "Warning:Device is busy, please restart it and try again." }));
    // shownMessage gives the text of the box now shown, without its kind prefix.
    EXPECT_EQ (shownMessage(), "Device is busy, please restart it and try again.");

    // Not connected any more.
    pressOk();
    // After OK on the warning, the Device menu no longer shows a connection.
    EXPECT_FALSE (deviceMenuShowsConnected());
}

//==============================================================================
// A quit from the system while a transfer runs.

TEST_F (Transfers, QuittingDuringATransferCancelsItAndKeepsTheEdits)
{
    // Receiving and sending all multis, each in its own rig.
    for (const int item : { 5, 6 })
    {
        SCOPED_TRACE (item);
        freshRig();
        slowDown();
        startWith (0);
        // An unsaved edit, which the quit must keep.
        edit (+3, 100);
        chooseFromDeviceMenu (item);
        ASSERT_TRUE (pumpUntilHeard (Heard::request, 3));

        // The window refused to close; the system quits anyway, as on a signal.
        EXPECT_EQ (closeAllowedCalls, std::vector<bool> { false });
        // The edits are kept for the next start even while a transfer runs.
        EXPECT_TRUE (main->keepEditsForNextStart().result.wasOk());
        // Snapshot of the image at quit time, compared below with the working copy on disk.
        const auto atQuit = std::make_unique<SettingsImage> (ShellTesting::currentImageOf (*main));
        boxes.reset();
        // Destroying the window, after its boxes, stands for the quit.
        main.reset();

        // A quit between two multis owes the keyboard nothing; one in the
        // middle of a multi owes it the cancel.
        EXPECT_FALSE (keyboard->inTransfer()) << "left in the middle of a transfer, heard "
                                              << keyboard->countOf (Heard::cancel) << " cancels";
        const auto requests = keyboard->countOf (Heard::request);
        // At most one request past the three heard before the quit.
        EXPECT_LE (requests, 4);
        // The working copy on disk equals the image at quit, the edit included.
        EXPECT_TRUE (sameSettings (*imageFromFile (workingCopy()), *atQuit));
    }
}
