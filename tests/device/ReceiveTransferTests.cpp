/*
 * Drives the receive side of the link against a simulated keyboard whose answers are disturbed by
 * scripted faults, and checks what the keyboard heard, what was reported and what was delivered.
 * Each parameterised case installs its faults, runs one global receive, then checks the heard
 * tokens, the one result, the progress values and that the claim is released. The fixed tests do
 * the same for multis, for packages repeated or cut short, for a block without its tag, and for a
 * user's cancel from another thread or from inside a progress report.
 */
#include "TransferTesting.h"

#include "device/LinkTexts.h"

namespace
{
    // One scripted global reception: the faults to install, the heard tokens in order with "x*n"
    // for n in a row, the final status and the progress values; an empty progress list means no
    // packet was accepted.
    struct ReceiveCase
    {
        const char* name;
        std::vector<Fault> faults;
        const char* heard;
        const char* status;
        std::vector<int> progress;
    };

    // Lets GoogleTest print a failing case by its name.
    void PrintTo (const ReceiveCase& c, std::ostream* os)    { *os << c.name; }


    // The keyboard answers the request with its header, each Ack with the next
    // packet (two for the global block), the last Ack with EndOfFile.
    std::vector<ReceiveCase> globalReceiveCases()
    {
        // Raw replies that stand in for the keyboard's real answer: a bare SysEx frame, a note-on
        // and an Ack.
        const MidiBytes bareFrame { 0xF0, 0xF7 };
        const MidiBytes noteOn { 0x90, 0x3C, 0x64 };
        const MidiBytes ack { 0xF0, 0x7E, 0x00, 0x7F, 0x00, 0xF7 };

        // A fault reads as what was heard, which occurrence (from 0), how many in a row, and the
        // kind. Trace of the last two cases: one bad packet after the Ack plus seven after Naks
        // makes eight, and the eighth Nak brings good packets; an eighth Nak fault makes a ninth
        // bad packet, and Cancel follows with no progress. A global block without EndOfFile also
        // gives up after eight Naks.
        return {
            { "every step answered", {}, "req ack*3", ok, { 1, 2 } },
            { "a packet with a wrong checksum", { { Heard::ack, 0, 1, FaultKind::badChecksum } }, "req ack nak ack*2", ok, { 1, 2 } },
            { "a packet whose length byte lies", { { Heard::ack, 1, 1, FaultKind::lyingLength } }, "req ack*2 nak ack", ok, { 1, 2 } },
            { "a header announcing size 0", { { Heard::request, 0, 1, FaultKind::headerSizeZero } }, "req*2 ack*3", ok, { 1, 2 } },
            { "size 0 nine times: give up", { { Heard::request, 0, 9, FaultKind::headerSizeZero } }, "req*9 can", busy, {} },
            { "EndOfFile before the last packet", { { Heard::ack, 1, 1, FaultKind::endOfFileEarly } }, "req ack*2 can", busy, { 1 } },
            { "EndOfFile right after the header", { { Heard::ack, 0, 1, FaultKind::endOfFileEarly } }, "req ack can", busy, {} },
            { "no EndOfFile: Naks, then give up", { { Heard::request, 0, 1, FaultKind::endOfFileNever } }, "req ack*3 nak*8 can", busy, { 1, 2 } },
            { "a packet twice", { { Heard::ack, 1, 1, FaultKind::packetTwice } }, "req ack*4", ok, { 1, 2 } },
            { "Wait instead of a packet", { { Heard::ack, 0, 1, FaultKind::wait } }, "req ack nak ack*2", ok, { 1, 2 } },
            { "Nak instead of a packet", { { Heard::ack, 1, 1, FaultKind::nak } }, "req ack*2 nak ack", ok, { 1, 2 } },
            { "Cancel from the keyboard: Naks, then give up", { { Heard::ack, 1, 1, FaultKind::cancel } }, "req ack*2 nak*8 can", busy, { 1 } },
            { "an Ack answering the request is ignored", { { Heard::request, 0, 1, FaultKind::raw, {}, ack } }, "req*2 ack*3", ok, { 1, 2 } },
            { "no answer to the request", { { Heard::request, 0, 2, FaultKind::noAnswer } }, "req*3 ack*3", ok, { 1, 2 } },
            { "a lost packet", { { Heard::ack, 0, 1, FaultKind::noAnswer } }, "req ack nak ack*2", ok, { 1, 2 } },
            { "bare F0 F7 instead of a packet", { { Heard::ack, 0, 1, FaultKind::raw, {}, bareFrame } }, "req ack nak ack*2", ok, { 1, 2 } },
            { "a note instead of a packet", { { Heard::ack, 1, 1, FaultKind::raw, {}, noteOn } }, "req ack*2 nak ack", ok, { 1, 2 } },
            { "bytes after the packet's F7", { { Heard::ack, 0, 2, FaultKind::trailingBytes, {}, { 0x11 } } }, "req ack*3", ok, { 1, 2 } },
            { "a late packet", { { Heard::ack, 0, 1, FaultKind::late, 1200ms } }, "req ack nak ack*2", ok, { 1, 2 } },
            { "eight bad packets in a row are survived", { { Heard::ack, 0, 1, FaultKind::badChecksum }, { Heard::nak, 0, 7, FaultKind::badChecksum } },
              "req ack nak*8 ack*2", ok, { 1, 2 } },
            { "the ninth bad packet gives up", { { Heard::ack, 0, 1, FaultKind::badChecksum }, { Heard::nak, 0, 8, FaultKind::badChecksum } },
              "req ack nak*8 can", busy, {} },
        };
    }
}

// Binds the LinkTest rig to one ReceiveCase per instance.
class GlobalReceive : public LinkTest, public testing::WithParamInterface<ReceiveCase> {};

TEST_P (GlobalReceive, FollowsTheScript)
{
    const auto& c = GetParam();
    addFaults (c.faults);

    rig.receiveGlobal();

    EXPECT_EQ (heardLog (tokens (c.heard)), tokens (c.heard));
    // Whatever happened, exactly one result is reported and the device's claim is free again.
    ASSERT_EQ (rig.reports.results().size(), 1u);
    const auto result = rig.reports.results().front();
    EXPECT_EQ (result.kind, ReportKind::globalPop);
    EXPECT_EQ (result.status, c.status);
    EXPECT_EQ (rig.reports.progress(), c.progress);
    EXPECT_FALSE (rig.device->getClaim().isHeld());

    // Data travels only with ok, so a partial block never reaches the caller.
    if (result.status == ok)
    {
        ASSERT_TRUE (result.hasData);
        EXPECT_EQ (result.data, rig.keyboard.global());
    }
    else
    {
        EXPECT_FALSE (result.hasData);
    }
}

// Case names contain spaces and colons, which GoogleTest rejects in parameter names, so cases are
// named by index.
INSTANTIATE_TEST_SUITE_P (Scripts, GlobalReceive, testing::ValuesIn (globalReceiveCases()),
                          [] (const testing::TestParamInfo<ReceiveCase>& p) { return "case" + std::to_string (p.index); });

TEST_F (LinkTest, ReceivesAWholeMulti)
{
    // One Ack for the header plus one per package gives 99 Acks for the multi's 98 packages.
    rig.receiveMulti (77, true);

    EXPECT_EQ (heardLog (tokens ("req ack*99")), tokens ("req ack*99"));
    EXPECT_EQ (hex (sentMatching ("req").at (0)), "F0 7E 00 07 03 10 4D 55 4C 20 01 30 37 37 F7");
    EXPECT_EQ (hex (sentMatching ("ack").at (0)), "F0 7E 00 7F 00 F7");
    EXPECT_EQ (rig.reports.progress(), range (1, 99));
    ASSERT_EQ (rig.reports.results().size(), 1u);
    const auto result = rig.reports.results()[0];
    EXPECT_EQ (result.kind, ReportKind::pop);
    EXPECT_EQ (result.status, "ok");
    EXPECT_EQ (result.data, rig.keyboard.multi (77));
}

TEST_F (LinkTest, AMultiWithoutEndOfFileEndsOnceEveryPackageIsIn)
{
    // Unlike a global block, a multi is complete once every package is in, so the missing
    // EndOfFile still ends ok.
    addFaults ({ { Heard::request, 0, 1, FaultKind::endOfFileNever } });

    rig.receiveMulti (3, false);

    EXPECT_EQ (heardLog (tokens ("req ack*99")), tokens ("req ack*99"));
    ASSERT_EQ (rig.reports.results().size(), 1u);
    EXPECT_EQ (rig.reports.results()[0].status, "ok");
    EXPECT_EQ (rig.reports.results()[0].data, rig.keyboard.multi (3));
}

TEST_F (LinkTest, AMultiCutShortIsNeverDeliveredAsOk)
{
    // Ack 97 is the one that would fetch the last package; EndOfFile replaces it, leaving the
    // multi one package short.
    addFaults ({ { Heard::ack, 97, 1, FaultKind::endOfFileEarly } });

    rig.receiveMulti (5, false);

    ASSERT_EQ (rig.reports.results().size(), 1u);
    EXPECT_EQ (rig.reports.results()[0].status, LinkText::busyCancelled);
    EXPECT_FALSE (rig.reports.results()[0].hasData);
}

TEST_F (LinkTest, ARepeatedPacketIsStoredOnce)
{
    // The packages fetched by Acks 10 and 50 arrive twice, yet progress must list each package
    // once.
    addFaults ({ { Heard::ack, 10, 1, FaultKind::packetTwice }, { Heard::ack, 50, 1, FaultKind::packetTwice } });

    rig.receiveMulti (11, false);

    ASSERT_EQ (rig.reports.results().size(), 1u);
    EXPECT_EQ (rig.reports.results()[0].status, "ok");
    EXPECT_EQ (rig.reports.results()[0].data, rig.keyboard.multi (11));
    EXPECT_EQ (rig.reports.progress(), range (1, 99));
}

TEST_F (LinkTest, AGlobalBlockWithoutItsTagIsRefused)
{
    auto global = rig.keyboard.global();
    // Changing the first byte removes the tag, so otherwise sound packets end in busyCancelled
    // with no data.
    global[0] = 'X';
    rig.keyboard.setGlobal (global);

    rig.receiveGlobal();

    ASSERT_EQ (rig.reports.results().size(), 1u);
    EXPECT_EQ (rig.reports.results()[0].status, LinkText::busyCancelled);
    EXPECT_FALSE (rig.reports.results()[0].hasData);
}

TEST_F (LinkTest, RepeatedReceptionRequestsAreIdenticalToTheFirst)
{
    // Three unanswered requests make four in all.
    addFaults ({ { Heard::request, 0, 3, FaultKind::noAnswer } });

    rig.receiveMulti (127, true);

    const auto requests = sentMatching ("req");
    ASSERT_EQ (requests.size(), 4u);
    EXPECT_EQ (hex (requests[0]), "F0 7E 00 07 03 10 4D 55 4C 20 01 31 32 37 F7");
    for (const auto& r : requests)
        EXPECT_EQ (r, requests[0]);
}

TEST_F (LinkTest, UsersCancelOfAReceptionWhileRequesting)
{
    addFaults ({ { Heard::request, 0, 100, FaultKind::noAnswer } });
    // Fires from another thread once the second request is heard; the 100 unanswered requests keep
    // the link waiting until then.
    auto canceller = whenHeard (Heard::request, 2, [this] { rig.device->getTransfers().requestCancel(); });

    rig.receiveMulti (1, false);
    canceller.join();

    EXPECT_EQ (heardLog (tokens ("req*2 can")), tokens ("req*2 can"));
    EXPECT_EQ (hex (sentMatching ("can").at (0)), "F0 7E 00 7D 00 F7");
    ASSERT_EQ (rig.reports.results().size(), 1u);
    EXPECT_EQ (rig.reports.results()[0].kind, ReportKind::cancel);
    EXPECT_EQ (rig.reports.results()[0].status, "Transmission cancelled.");
}

TEST_F (LinkTest, UsersCancelOfAReceptionAmongThePackages)
{
    // Cancelling during the first progress report lets the Ack for packet 1 go out, then sends
    // Cancel instead of fetching packet 2.
    rig.reports.onProgress = [this] (int value, bool) { if (value == 1) rig.device->getTransfers().requestCancel(); };

    rig.receiveGlobal();

    EXPECT_EQ (heardLog (tokens ("req ack*2 can")), tokens ("req ack*2 can"));
    ASSERT_EQ (rig.reports.results().size(), 1u);
    EXPECT_EQ (rig.reports.results()[0].kind, ReportKind::cancel);
    EXPECT_FALSE (rig.device->getClaim().isHeld());
}
