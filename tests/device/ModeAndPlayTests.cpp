/*
 * Checks the link's EDIT and PLAY mode commands and Play Mode events against a simulated keyboard
 * through the LinkTest fixture. EDIT answers built by editAnswer are injected as raw faults, so
 * each parameter case controls the exact reply; the parsed multi number, connection, claim and
 * warnings are then compared. QuickEdit shortens the reply timeout and retry pause so a run of
 * unanswered EDITs finishes quickly. Play Mode events are checked both ways: the frames sent to
 * the keyboard, and the keyboard's events parsed back with parsePlayModeMessage.
 */
#include "TransferTesting.h"

#include "device/PlayModeMessage.h"

namespace
{
    // Builds a reply frame of six header bytes, the letters EDIT, each character of digits as a
    // byte, then F7; editAnswer ("012") is 14 bytes long.
    MidiBytes editAnswer (const std::string& digits)
    {
        MidiBytes answer { 0xF0, 0x7E, 0x00, 0x07, 0x03, 0x10, 'E', 'D', 'I', 'T' };
        for (auto digit : digits)
            answer.push_back (static_cast<uint8_t> (digit));
        answer.push_back (0xF7);
        return answer;
    }

    // One parameter case: a printable description, the raw reply, and the number
    // getModeReplyNumber must return afterwards.
    struct EditCase
    {
        const char* what;
        MidiBytes answer;
        int number;
    };

    // Lets gtest print the description instead of a dump of the struct's bytes.
    void PrintTo (const EditCase& c, std::ostream* os)    { *os << c.what; }
}

class EditAnswers : public LinkTest, public testing::WithParamInterface<EditCase> {};

TEST_P (EditAnswers, AnyAnswerEndsTheCommand)
{
    const auto& c = GetParam();
    // Makes the keyboard answer EDIT with exactly this case's bytes.
    addFaults ({ { Heard::edit, 0, 1, FaultKind::raw, {}, c.answer } });

    rig.device->getModeCommand().setDeviceMode (true);

    // A single edit token: even a short or malformed answer ends the command without a retry.
    EXPECT_EQ (rig.keyboard.log(), tokens ("edit"));
    EXPECT_EQ (rig.device->getModeCommand().getModeReplyNumber(), c.number);
    EXPECT_TRUE (rig.device->getPorts().isConnected());
    EXPECT_FALSE (rig.device->getClaim().isHeld());
    EXPECT_EQ (rig.notifier.warnings().size(), 0);
}

// Expected parses: "012" gives 12, "127" stays 127, "128" and "-05" give -1, letters with no
// digits give 0, and frames shorter than 13 bytes give -1.
INSTANTIATE_TEST_SUITE_P (Answers, EditAnswers, testing::Values (
    EditCase { "multi 12", editAnswer ("012"), 12 },
    EditCase { "multi 127", editAnswer ("127"), 127 },
    EditCase { "a number past the bank", editAnswer ("128"), -1 },
    EditCase { "a negative number", editAnswer ("-05"), -1 },
    EditCase { "no digits", editAnswer ("ABC"), 0 },
    EditCase { "shorter than 13 bytes", { 0xF0, 0x7E, 0x00, 0x7F, 0x00, 0xF7 }, -1 },
    EditCase { "a bare frame", { 0xF0, 0xF7 }, -1 }));

TEST_F (LinkTest, EditNamesTheKeyboardsCurrentMulti)
{
    rig.keyboard.setCurrentMulti (12);

    rig.device->getModeCommand().setDeviceMode (true);

    EXPECT_EQ (rig.device->getModeCommand().getModeReplyNumber(), 12);
    // The EDIT command as the first message the fake ports recorded, checked byte for byte.
    EXPECT_EQ (hex (rig.ports.sentMessages().at (0).bytes), "F0 7E 10 07 03 00 45 44 49 54 00 00 06 F7");
}

TEST_F (LinkTest, EditAnsweredOnTheFourthAttempt)
{
    // Three EDITs go unanswered and the fourth is answered: four edit tokens, the number 7, and no
    // warning.
    addFaults ({ { Heard::edit, 0, 3, FaultKind::noAnswer } });
    rig.keyboard.setCurrentMulti (7);

    rig.device->getModeCommand().setDeviceMode (true);

    EXPECT_EQ (rig.keyboard.log(), tokens ("edit*4"));
    EXPECT_EQ (rig.device->getModeCommand().getModeReplyNumber(), 7);
    EXPECT_EQ (rig.notifier.warnings().size(), 0);
}

class QuickEdit : public LinkTest
{
protected:
    LinkTimings timings() override
    {
        auto t = KeyboardRig::quickTimings();
        // Each unanswered attempt costs a 40 ms wait plus a 20 ms pause, about 60 ms.
        t.replyTimeout = 40ms;
        t.modeRetryPause = 20ms;
        return t;
    }
};

TEST_F (QuickEdit, ElevenUnansweredEditsDisconnectWithOneWarning)
{
    // 100 unanswered EDITs, more than the link ever tries.
    addFaults ({ { Heard::edit, 0, 100, FaultKind::noAnswer } });

    rig.device->getModeCommand().setDeviceMode (true);

    const auto edits = rig.keyboard.timesOf (Heard::edit);
    // Eleven attempts before giving up, so ten gaps are averaged below.
    ASSERT_EQ (edits.size(), 11u);
    // Each attempt is a 40 ms wait and a 20 ms pause; measured where the keyboard hears them.
    const auto averageGap = millisecondsBetween (edits.front(), edits.back()) / 10.0;
    EXPECT_GE (averageGap, 58.0);
    // The default LinkTimings reply timeout is the upper bound, so attempts that waited the
    // default instead of 40 ms would fail here.
    EXPECT_LT (averageGap, (double) LinkTimings().replyTimeout.count()) << "the given reply time-out, not the default one";

    // Giving up warns once, disconnects, releases the claim and leaves the reply number at -1.
    EXPECT_EQ (rig.notifier.warnings(), juce::StringArray ("Device is busy, please restart it and try again."));
    EXPECT_FALSE (rig.device->getPorts().isConnected());
    EXPECT_FALSE (rig.device->getClaim().isHeld());
    EXPECT_EQ (rig.device->getModeCommand().getModeReplyNumber(), -1);
}

TEST_F (QuickEdit, AnEditOnALinkThatWentDownStopsQuietly)
{
    // Output index -1 leaves the link disconnected, as in PortTests' negative index case.
    rig.device->connectOutput (-1);

    rig.device->getModeCommand().setDeviceMode (true);

    EXPECT_TRUE (rig.keyboard.log().empty());
    // Unlike PLAY while disconnected, which warns in PortTests, an EDIT here ends with no warning.
    EXPECT_EQ (rig.notifier.warnings().size(), 0);
    EXPECT_EQ (rig.device->getModeCommand().getModeReplyNumber(), -1);
}

TEST_F (LinkTest, PlayIsSentOnceAndNotAwaited)
{
    reconnectWithPatientReplies();
    rig.keyboard.setCurrentMulti (3);
    rig.device->getModeCommand().setDeviceMode (true);
    ASSERT_EQ (rig.device->getModeCommand().getModeReplyNumber(), 3);

    const auto start = std::chrono::steady_clock::now();
    rig.device->getModeCommand().setDeviceMode (false);
    // Half the patient reply timeout: setting play mode cannot have included a wait for a reply.
    EXPECT_LT (std::chrono::steady_clock::now() - start, patientReplyTimeout / 2) << "no answer is awaited";

    EXPECT_EQ (heardLog (tokens ("edit play")), tokens ("edit play"));
    EXPECT_EQ (hex (rig.ports.sentMessages().at (1).bytes), "F0 7E 10 07 03 00 50 4C 41 59 00 00 06 F7");
    // After PLAY the reply number goes back to -1 and the claim is free.
    EXPECT_EQ (rig.device->getModeCommand().getModeReplyNumber(), -1);
    EXPECT_FALSE (rig.device->getClaim().isHeld());
}

TEST_F (LinkTest, PlayModeEventsReachTheKeyboardWithEveryFieldInRange)
{
    // The arguments are kind, param and value; they appear as the last three bytes before F7, e.g.
    // 39 as 27 and 100 as 64.
    rig.device->getPlayEvents().sendPlayEvent (0, 39, 100);     // key press
    rig.device->getPlayEvents().sendPlayEvent (0, 39, 0);       // its release
    rig.device->getPlayEvents().sendPlayEvent (2, 5, 0);        // multi 5 selected
    rig.device->getPlayEvents().sendPlayEvent (1, 31, 90);      // pitch pad X
    // A value of 300 is above 127 and goes out clamped to 7F.
    rig.device->getPlayEvents().sendPlayEvent (1, 1, 300);      // out of range: clamped

    ASSERT_TRUE (rig.keyboard.waitFor (Heard::playEvent, 5, 2s));
    const auto sent = rig.ports.sentMessages();
    EXPECT_EQ (hex (sent[0].bytes), "F0 07 07 43 00 10 06 00 27 64 F7");
    EXPECT_EQ (hex (sent[1].bytes), "F0 07 07 43 00 10 06 00 27 00 F7");
    EXPECT_EQ (hex (sent[2].bytes), "F0 07 07 43 00 10 06 02 05 00 F7");
    EXPECT_EQ (hex (sent[3].bytes), "F0 07 07 43 00 10 06 01 1F 5A F7");
    EXPECT_EQ (hex (sent[4].bytes), "F0 07 07 43 00 10 06 01 01 7F F7");
    EXPECT_FALSE (rig.device->getClaim().isHeld());
}

TEST_F (LinkTest, PlayModeEventsWhileDisconnectedSendNothing)
{
    rig.device->connectOutput (-1);

    rig.device->getPlayEvents().sendPlayEvent (0, 39, 100);

    std::this_thread::sleep_for (50ms);
    EXPECT_TRUE (rig.keyboard.log().empty());
    EXPECT_EQ (rig.notifier.warnings().size(), 0);
}

TEST_F (LinkTest, TheKeyboardsPlayModeEventsReachTheOwner)
{
    rig.keyboard.sendPlayEvent (0, 39, 100);
    rig.keyboard.sendPlayEvent (1, 1, 64);
    rig.keyboard.sendPlayEvent (1, 32, 10);
    rig.keyboard.sendPlayEvent (2, 5, 0);

    // Incoming events reach the owner through the message loop, so it is pumped until all four
    // arrive.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return rig.reports.incoming().size() == 4; }, 2000));
    const struct { int kind, param, value; } expected[] = { { 0, 39, 100 }, { 1, 1, 64 }, { 1, 32, 10 }, { 2, 5, 0 } };
    const auto incoming = rig.reports.incoming();

    for (size_t i = 0; i < 4; ++i)
    {
        // Each incoming frame must parse back into the kind, param and value the keyboard sent.
        const auto event = parsePlayModeMessage (incoming[i]);
        ASSERT_TRUE (event.has_value());
        EXPECT_EQ (event->kind, expected[i].kind);
        EXPECT_EQ (event->param, expected[i].param);
        EXPECT_EQ (event->value, expected[i].value);
    }
}
