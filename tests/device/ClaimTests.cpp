/*
 * Checks who may use the device link while its claim is held. A transfer that finds a mode command
 * holding the link waits briefly and then reports busyCancelled. Mode commands and play events
 * sent during a transfer leave the transfer's claim in place. A lost output ends a waiting
 * transfer at once, and play events are held back until a transfer's exchange is over.
 */
#include "TransferTesting.h"

#include "device/LinkTexts.h"

// Who holds the link's claim, and what happens to those who find it taken.

class ShortEditLink : public LinkTest
{
protected:
    // With these timings, an unanswered mode command keeps the link for up to about 6 s (3 × 2 s),
    // well beyond the 3 s limit the busy test allows.
    LinkTimings timings() override
    {
        // The mode command holds the link for three unanswered attempts of 2 s.
        auto t = KeyboardRig::quickTimings();
        t.modeAttempts = 3;
        t.replyTimeout = 2s;
        return t;
    }
};

TEST_F (ShortEditLink, ATransferFindingTheLinkBusyWaitsBrieflyThenReportsAFailure)
{
    addFaults ({ { Heard::edit, 0, 100, FaultKind::noAnswer } });
    // The mode command runs on its own thread because it blocks on the unanswered edit attempts.
    // Waiting to hear the first edit ensures the claim is taken before the transfer starts.
    std::thread mode ([this] { rig.device->getModeCommand().setDeviceMode (true); });
    ASSERT_TRUE (rig.keyboard.waitFor (Heard::edit, 1, 20s));

    const auto start = std::chrono::steady_clock::now();
    const auto global = patternedGlobal (0);
    rig.sendGlobal (global.data(), 0);
    const auto waited = std::chrono::steady_clock::now() - start;
    mode.join();

    ASSERT_EQ (rig.reports.results().size(), 1u);
    EXPECT_EQ (rig.reports.results()[0].status, LinkText::busyCancelled);
    EXPECT_GE (waited, 90ms);
    // The transfer gives up after at least 90 ms and within 3 s, far less than the roughly 6 s the
    // mode command keeps the link.
    EXPECT_LT (waited, 3s) << "it gave up, rather than waiting for the mode command";
    // Apart from the mode command's edit messages, the keyboard heard nothing, so the refused
    // transfer put no bytes on the wire.
    EXPECT_EQ (rig.keyboard.logWithout ("edit"), std::vector<std::string> {}) << "the refused transfer sent nothing";
}

TEST_F (LinkTest, ModeCommandsAndPlayEventsLeaveATransfersClaimToIt)
{
    addFaults ({ { Heard::request, 0, 100, FaultKind::noAnswer } });
    bool stillBusy = false;

    // The hook runs when the first request is heard, while the transfer holds the claim. The play
    // event and the mode command must not take the claim from it, and requestCancel then ends the
    // unanswered transfer.
    auto meddler = whenHeard (Heard::request, 1, [&]
    {
        rig.device->getPlayEvents().sendPlayEvent (0, 39, 100);
        rig.device->getModeCommand().setDeviceMode (false);
        stillBusy = rig.device->getClaim().isHeld();
        rig.device->getTransfers().requestCancel();
    });

    const auto global = patternedGlobal (0);
    rig.sendGlobal (global.data(), 0);
    meddler.join();

    EXPECT_TRUE (stillBusy);
    // Once the cancelled transfer has returned, its claim is released.
    EXPECT_FALSE (rig.device->getClaim().isHeld());
    ASSERT_EQ (rig.reports.results().size(), 1u);
    EXPECT_EQ (rig.reports.results()[0].kind, ReportKind::cancel);
}

TEST_F (LinkTest, ATransferWhoseLinkGoesDownReportsTheLostDeviceAtOnce)
{
    reconnectWithPatientReplies();
    addFaults ({ { Heard::request, 0, 100, FaultKind::noAnswer } });
    std::atomic<int64_t> downAt { 0 };

    // On the second request the output is disconnected by passing -1, and the time of that
    // disconnection is stored so the report delay can be measured.
    auto unplug = whenHeard (Heard::request, 2, [&]
    {
        downAt = std::chrono::steady_clock::now().time_since_epoch().count();
        rig.device->connectOutput (-1);
    });

    const auto global = patternedGlobal (0);
    rig.sendGlobal (global.data(), 0);
    const auto reportedAt = std::chrono::steady_clock::now().time_since_epoch().count();
    unplug.join();

    ASSERT_EQ (rig.reports.results().size(), 1u);
    EXPECT_EQ (rig.reports.results()[0].kind, ReportKind::globalPush);
    EXPECT_EQ (rig.reports.results()[0].status, "Device is lost.");
    const auto reportedAfter = std::chrono::duration<double, std::milli> (std::chrono::nanoseconds (reportedAt - downAt.load()));
    // The patient reply time-out is long, so a report arriving in under half of it can only come
    // from the disconnection waking the transfer.
    EXPECT_LT (reportedAfter.count(), patientReplyTimeout.count() / 2.0)
        << "woken by the disconnection, not by the reply time-out";
    EXPECT_FALSE (rig.device->getClaim().isHeld());
}

TEST_F (LinkTest, NoPlayModeEventGoesOutWhileATransferAwaitsItsAnswers)
{
    reconnectWithPatientReplies();
    // The first request is held unanswered until the hook calls releaseHeld, so the play event
    // with param 39 is sent while the transfer awaits its answers.
    addFaults ({ { Heard::request, 0, 1, FaultKind::held } });

    auto meddler = whenHeard (Heard::request, 1, [this]
    {
        rig.device->getPlayEvents().sendPlayEvent (0, 39, 100);
        rig.keyboard.releaseHeld();
    });

    const auto global = patternedGlobal (0);
    const auto outcome = rig.sendGlobal (global.data(), 0);
    meddler.join();
    rig.device->getPlayEvents().sendPlayEvent (0, 40, 100);

    EXPECT_EQ (outcome.text, ok);
    EXPECT_EQ (heardLog (tokens ("req hdr p0 p1 eof event")), tokens ("req hdr p0 p1 eof event"));
    ASSERT_EQ (rig.keyboard.playEvents().size(), 1u);
    // The param-39 event sent mid-transfer never reaches the keyboard. Only the event with param
    // 40, sent after the transfer returned, arrives.
    EXPECT_EQ (rig.keyboard.playEvents()[0].param, 40) << "only the event after the transfer";
}
