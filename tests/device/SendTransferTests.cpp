/*
 * Drives the send side of the link against the simulated keyboard, with scripted faults on its
 * answers. Each test checks what the keyboard heard in order, the one result, the progress values
 * and whether the block ended up stored. The parameterised cases cover retries and give-ups for
 * the request, the header and the packages of a global block. The fixed tests pin the bytes of a
 * multi's request, header and last package, check that repeats are identical, and cover a user's
 * cancel from another thread, from a progress report, and before a send starts.
 */
#include "TransferTesting.h"

#include "device/LinkTexts.h"

namespace
{
    // Progress starts at 0 before any package; storedOnKeyboard says whether the block must end up
    // on the keyboard.
    struct SendCase
    {
        const char* name;
        std::vector<Fault> faults;
        const char* heard;             // what the keyboard hears, in order
        const char* status;
        std::vector<int> progress;
        bool storedOnKeyboard;
    };

    void PrintTo (const SendCase& c, std::ostream* os)    { *os << c.name; }

    // Status for a send the keyboard itself cancelled, as opposed to busy for one the link gave
    // up.
    const char* const cancelled = LinkText::cancelled;

    std::vector<SendCase> globalSendCases()
    {
        const MidiBytes bareFrame { 0xF0, 0xF7 };
        const MidiBytes noteOn { 0x90, 0x3C, 0x64 };

        // Heard::packet counts p0 and p1 together. A package goes out at most six times: five
        // silences then an answer succeed, six give up with Cancel. In the Ack-in-between case
        // hears 0 to 2 of p0 go unanswered and hear 3 is acked; hears 4 to 8 of p1 fail, five and
        // not eight, since the count restarts. A Nak, bare frame or Wait to the request or header
        // ends at once without Cancel, while silence is retried.
        return {
            { "every step acknowledged", {}, "req hdr p0 p1 eof", ok, { 0, 1, 2 }, true },
            { "no answer to a package, five times", { { Heard::packet, 0, 5, FaultKind::noAnswer } },
              "req hdr p0*6 p1 eof", ok, { 0, 1, 2 }, true },
            { "no answer to a package, six times: give up", { { Heard::packet, 0, 6, FaultKind::noAnswer } },
              "req hdr p0*6 can", busy, { 0 }, false },
            { "an Ack in between starts the count again",
              { { Heard::packet, 0, 3, FaultKind::noAnswer }, { Heard::packet, 4, 5, FaultKind::noAnswer } },
              "req hdr p0*4 p1*6 eof", ok, { 0, 1, 2 }, true },
            { "Nak to a package", { { Heard::packet, 1, 2, FaultKind::nak } }, "req hdr p0 p1*3 eof", ok, { 0, 1, 2 }, true },
            { "Nak to a package, six times: give up", { { Heard::packet, 1, 6, FaultKind::nak } },
              "req hdr p0 p1*6 can", busy, { 0, 1 }, false },
            { "Wait counts as a failure", { { Heard::packet, 0, 1, FaultKind::wait } }, "req hdr p0*2 p1 eof", ok, { 0, 1, 2 }, true },
            { "bare F0 F7 to a package", { { Heard::packet, 0, 1, FaultKind::raw, {}, bareFrame } }, "req hdr p0*2 p1 eof", ok, { 0, 1, 2 }, true },
            { "a note instead of an answer", { { Heard::packet, 1, 1, FaultKind::raw, {}, noteOn } }, "req hdr p0 p1*2 eof", ok, { 0, 1, 2 }, true },
            { "bytes after the answer's F7", { { Heard::packet, 0, 2, FaultKind::trailingBytes, {}, { 0x01, 0x02 } } },
              "req hdr p0 p1 eof", ok, { 0, 1, 2 }, true },
            { "late answer to a package", { { Heard::packet, 0, 1, FaultKind::late, 1200ms } }, "req hdr p0*2 p1 eof", ok, { 0, 1, 2 }, true },
            { "Cancel from the keyboard", { { Heard::packet, 1, 1, FaultKind::cancel } }, "req hdr p0 p1", cancelled, { 0, 1 }, false },
            { "no answer to the request: repeated", { { Heard::request, 0, 3, FaultKind::noAnswer } },
              "req*4 hdr p0 p1 eof", ok, { 0, 1, 2 }, true },
            { "late answer to the request", { { Heard::request, 0, 1, FaultKind::late, 1200ms } },
              "req*2 hdr p0 p1 eof", ok, { 0, 1, 2 }, true },
            { "Nak to the request", { { Heard::request, 0, 1, FaultKind::nak } }, "req", busy, {}, false },
            { "bare F0 F7 to the request", { { Heard::request, 0, 1, FaultKind::raw, {}, bareFrame } }, "req", busy, {}, false },
            { "Nak to the header", { { Heard::header, 0, 1, FaultKind::nak } }, "req hdr", busy, {}, false },
            { "no answer to the header: it goes out again", { { Heard::header, 0, 1, FaultKind::noAnswer } },
              "req hdr*2 p0 p1 eof", ok, { 0, 1, 2 }, true },
            { "no answer to the header, six times: give up", { { Heard::header, 0, 6, FaultKind::noAnswer } },
              "req hdr*6 can", busy, {}, false },
            { "Wait to the header", { { Heard::header, 0, 1, FaultKind::wait } }, "req hdr", busy, {}, false },
        };
    }
}

class GlobalSend : public LinkTest, public testing::WithParamInterface<SendCase> {};

TEST_P (GlobalSend, FollowsTheScript)
{
    const auto& c = GetParam();
    addFaults (c.faults);
    // Only the first 128 bytes form the block the keyboard keeps.
    const auto global = patternedGlobal (3);

    rig.sendGlobal (global.data(), 0);

    EXPECT_EQ (heardLog (tokens (c.heard)), tokens (c.heard));
    ASSERT_EQ (rig.reports.results().size(), 1u);
    const auto result = rig.reports.results().front();
    EXPECT_EQ (result.kind, ReportKind::globalPush);
    EXPECT_EQ (result.status, c.status);
    // The result is reported on the thread that called sendGlobal.
    EXPECT_EQ (result.thread, std::this_thread::get_id());
    EXPECT_EQ (rig.reports.progress(), c.progress);
    EXPECT_FALSE (rig.device->getClaim().isHeld());

    // One stored block on success, none after a give-up or cancel.
    EXPECT_EQ (rig.keyboard.blocksStored(), c.storedOnKeyboard ? 1 : 0);

    if (c.storedOnKeyboard)
    {
        EXPECT_EQ (rig.keyboard.global(), MidiBytes (global.begin(), global.begin() + 128));
    }
}

INSTANTIATE_TEST_SUITE_P (Scripts, GlobalSend, testing::ValuesIn (globalSendCases()),
                          [] (const testing::TestParamInfo<SendCase>& p) { return "case" + std::to_string (p.index); });

TEST_F (LinkTest, SendsAWholeMultiAndTheKeyboardStoresIt)
{
    const auto multi = patternedMulti (9, "Split Bass");

    rig.sendMulti (multi.data(), 42, true);

    // Packages p0 to p97 lie between header and EndOfFile, and progress runs from 0 through the
    // package count.
    EXPECT_EQ (heardLog (tokens ("req hdr" + packets (0, 98) + " eof")), tokens ("req hdr" + packets (0, 98) + " eof"));
    EXPECT_EQ (rig.device->getTransfers().getPackageCount(), 98.0);
    EXPECT_EQ (rig.reports.progress(), range (0, 99));
    ASSERT_EQ (rig.reports.results().size(), 1u);
    EXPECT_EQ (rig.reports.results()[0].kind, ReportKind::push);
    EXPECT_EQ (rig.reports.results()[0].status, "ok");
    EXPECT_EQ (rig.keyboard.multi (42), multi);

    // The request and a header slice pin their layout; p97 has the same 10 + 51 byte length as a
    // global package.
    const auto request = sentMatching ("req").at (0);
    EXPECT_EQ (hex (request), "F0 7E 10 07 03 00 4D 55 4C 20 01 30 34 32 F7");
    const auto header = sentMatching ("hdr").at (0);
    EXPECT_EQ (hex (MidiBytes (header.begin() + 11, header.begin() + 22)), "53 70 6C 69 74 20 42 61 73 73 00");
    EXPECT_EQ (sentMatching ("p97").at (0).size(), 10u + 51u);
}

TEST_F (LinkTest, RepeatedRequestsAreIdenticalToTheFirst)
{
    // Two unanswered requests make three in all, each equal to the first.
    addFaults ({ { Heard::request, 0, 2, FaultKind::noAnswer } });
    const auto multi = patternedMulti (1, "A");

    rig.sendMulti (multi.data(), 7, false);

    const auto requests = sentMatching ("req");
    ASSERT_EQ (requests.size(), 3u);
    EXPECT_EQ (hex (requests[0]), "F0 7E 10 07 03 00 4D 55 4C 20 00 30 30 37 F7");
    EXPECT_EQ (requests[1], requests[0]);
    EXPECT_EQ (requests[2], requests[0]);
}

TEST_F (LinkTest, RetransmissionsAreIdenticalToTheFirstPackage)
{
    // Three Naks to p1 send it four times, and every copy must equal the first.
    addFaults ({ { Heard::packet, 1, 3, FaultKind::nak } });
    const auto global = patternedGlobal (5);

    rig.sendGlobal (global.data(), 0);

    const auto second = sentMatching ("p1");
    ASSERT_EQ (second.size(), 4u);
    EXPECT_EQ (second.size(), 4u);
    for (const auto& p : second)
        EXPECT_EQ (p, second[0]);
    EXPECT_EQ (second[0].size(), 10u + 51u);
}

namespace
{
    // cancelAfter and heardCount set which heard message triggers the canceller; heard is the full
    // expected order.
    struct CancelCase
    {
        const char* phase;
        std::vector<Fault> faults;
        Heard cancelAfter;
        int heardCount;
        const char* heard;
    };

    void PrintTo (const CancelCase& c, std::ostream* os)    { *os << c.phase; }
}

class UsersCancelOfASend : public LinkTest, public testing::WithParamInterface<CancelCase> {};

TEST_P (UsersCancelOfASend, SendsOneCancelAndReportsItAtOnce)
{
    // With long reply waits, a report within half of patientReplyTimeout can only come from the
    // cancel waking the link.
    reconnectWithPatientReplies();
    const auto& c = GetParam();
    addFaults (c.faults);
    const auto global = patternedGlobal (1);
    // Kept as a tick count because the canceller's thread writes it and this thread reads it.
    std::atomic<int64_t> cancelledAt { 0 };

    auto canceller = whenHeard (c.cancelAfter, c.heardCount, [&]
    {
        cancelledAt = std::chrono::steady_clock::now().time_since_epoch().count();
        rig.device->getTransfers().requestCancel();
    });

    rig.sendGlobal (global.data(), 0);
    const auto reportedAt = std::chrono::steady_clock::now();
    canceller.join();

    EXPECT_EQ (heardLog (tokens (c.heard)), tokens (c.heard));
    ASSERT_EQ (rig.reports.results().size(), 1u);
    EXPECT_EQ (rig.reports.results()[0].kind, ReportKind::cancel);
    EXPECT_EQ (rig.reports.results()[0].status, "Transmission cancelled.");
    EXPECT_LT (millisecondsBetween (std::chrono::steady_clock::time_point (std::chrono::steady_clock::duration (cancelledAt.load())), reportedAt), patientReplyTimeout.count() / 2.0)
        << "woken by the cancel, not by the reply time-out";
    EXPECT_EQ (hex (sentMatching ("can").at (0)), "F0 7E 10 7D 00 F7");
    EXPECT_FALSE (rig.device->getClaim().isHeld());
}

// Request unanswered, header answer 4000 ms late, or p1 unanswered: in each phase the link is
// waiting for a reply when the cancel arrives.
INSTANTIATE_TEST_SUITE_P (Phases, UsersCancelOfASend, testing::Values (
    CancelCase { "request", { { Heard::request, 0, 100, FaultKind::noAnswer } }, Heard::request, 2, "req req can" },
    CancelCase { "header", { { Heard::header, 0, 1, FaultKind::late, 4000ms } }, Heard::header, 1, "req hdr can" },
    CancelCase { "package", { { Heard::packet, 1, 100, FaultKind::noAnswer } }, Heard::packet, 3, "req hdr p0 p1*2 can" }));

TEST_F (LinkTest, ACancelFromTheProgressReportEndsTheSendAfterThatPackage)
{
    const auto multi = patternedMulti (2, "M");
    // The heard order shows p1 still goes out before the Cancel.
    rig.reports.onProgress = [this] (int value, bool) { if (value == 1) rig.device->getTransfers().requestCancel(); };

    rig.sendMulti (multi.data(), 20, false);

    EXPECT_EQ (heardLog (tokens ("req hdr p0 p1 can")), tokens ("req hdr p0 p1 can"));
    ASSERT_EQ (rig.reports.results().size(), 1u);
    EXPECT_EQ (rig.reports.results()[0].kind, ReportKind::cancel);
}

TEST_F (LinkTest, ACancelRaisedBeforeATransferDoesNotStopIt)
{
    // A cancel requested while nothing runs does not carry into the next send, which completes
    // normally.
    rig.device->getTransfers().requestCancel();
    const auto global = patternedGlobal (0);

    rig.sendGlobal (global.data(), 0);

    EXPECT_EQ (heardLog (tokens ("req hdr p0 p1 eof")), tokens ("req hdr p0 p1 eof"));
    EXPECT_EQ (rig.reports.results().at (0).status, "ok");
}
