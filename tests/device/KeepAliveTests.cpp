/*
 * Exercises the link's keep-alive and reply timers through a KeyboardRig whose simulated keyboard
 * records the moment it hears each message. Each test connects with its own LinkTimings, may
 * inject faults into the keyboard's answers, and then checks the gaps between heard messages, the
 * port's connected state, the debug output or standard error. Gaps are measured where the keyboard
 * hears the messages, so lower bounds sit a little under the set period, and upper bounds rule out
 * a doubled wait. LineCatcher, registered as the current juce Logger, collects the link's debug
 * lines, so the device must be destroyed before the catcher unregisters.
 */
#include "TransferTesting.h"

#include "support/StandardErrorInto.h"

namespace
{
    // Collects the debug lines the link writes.
    class LineCatcher final : public juce::Logger
    {
    public:
        // Becomes the process-wide logger for its lifetime; the destructor clears the logger
        // unconditionally, so only one catcher should exist at a time.
        LineCatcher()     { juce::Logger::setCurrentLogger (this); }
        ~LineCatcher() override   { juce::Logger::setCurrentLogger (nullptr); }

        // Counts whole-line matches only, so a line with any extra text is not counted; the lock
        // is needed because the link may log from its own thread while the test reads.
        int count (const juce::String& line) const
        {
            const std::lock_guard<std::mutex> guard (lock);
            return static_cast<int> (std::count (lines.begin(), lines.end(), line));
        }

    protected:
        // Runs on whichever thread logs, so lines is only touched under the lock.
        void logMessage (const juce::String& message) override
        {
            const std::lock_guard<std::mutex> guard (lock);
            lines.add (message);
        }

    private:
        // Mutable so that the const count can still lock it.
        mutable std::mutex lock;
        juce::StringArray lines;
    };

    // Quick test timings except for a 500 ms reply timeout, the value that the reply-wait test
    // checks its request gaps against.
    LinkTimings realTimings()
    {
        auto timings = KeyboardRig::quickTimings();
        timings.replyTimeout = 500ms;
        return timings;
    }
}


using KeepAlive = OrdinaryPortTest;

TEST_F (KeepAlive, GoesOutAtConnectionAndThenAbout800MsApart)
{
    LineCatcher debugOutput;
    ASSERT_TRUE (rig.connect (realTimings()));
    // Four keep-alives give three gaps to measure; 20 s is only a ceiling for a slow machine.
    ASSERT_TRUE (rig.keyboard.waitFor (Heard::hand, 4, 20s));

    // Measured where the keyboard hears them, so each gap carries the send path's jitter.
    const auto times = rig.keyboard.timesOf (Heard::hand);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_GE (millisecondsBetween (times[i - 1], times[i]), 700.0) << i;

    // The average over three gaps, e.g. 2430 ms from first to fourth gives 810 ms, inside 790 to
    // 1600; an average near 1600 would mean each keep-alive waited two periods.
    const auto averageGap = millisecondsBetween (times[0], times[3]) / 3.0;
    EXPECT_GE (averageGap, 790.0);
    EXPECT_LT (averageGap, 1600.0) << "one period between them, not two";

    // The first message sent after connecting is the keep-alive itself, checked byte for byte.
    EXPECT_EQ (hex (rig.ports.sentMessages().front().bytes), "F0 7E 00 07 03 10 48 41 4E 44 00 00 05 F7");
    EXPECT_TRUE (rig.device->getPorts().isConnected());

    // Destroying the device stops its logging while the catcher is still the current logger, so
    // the count below is final.
    rig.device.reset();     // before the catcher goes
    EXPECT_GE (debugOutput.count ("sended"), 3) << "a line for each keep-alive of the job";
}

// Nobody has set a logger, as in the program: a user's terminal stays quiet.
TEST_F (KeepAlive, ALinkThatSendsThemWritesNothingOnStandardError)
{
   #if JUCE_DEBUG
    // Skipped because in a debug build the link's lines reach the debug output and the captured
    // file would not stay empty.
    GTEST_SKIP() << "a debug build writes the link's lines to the debug output";
   #endif

    // Precondition: no logger is set, so the link's lines have nowhere to go but its default
    // output.
    ASSERT_EQ (juce::Logger::getCurrentLogger(), nullptr);
    const auto captured = juce::File::createTempFile ("stderr");
    // Standard error goes into the temporary file until this object is reset.
    auto errors = std::make_unique<StandardErrorInto> (captured);
    auto timings = KeyboardRig::quickTimings();
    // A 20 ms period lets the five keep-alives arrive quickly.
    timings.keepAlivePeriod = 20ms;
    ASSERT_TRUE (rig.connect (timings));
    ASSERT_TRUE (rig.keyboard.waitFor (Heard::hand, 5, 20s));
    // The device is destroyed before standard error is restored, so anything written while it
    // shuts down is captured too.
    rig.device.reset();
    errors.reset();

    EXPECT_EQ (captured.loadFileAsString(), "");
    captured.deleteFile();
}

TEST_F (KeepAlive, NeverOnAQZ61Port)
{
    // The default rig uses the QZ61_Editor port named in the comment; on it no keep-alive goes
    // out, and a 100 ms watchdog still leaves the link connected after 400 ms.
    KeyboardRig qz61Rig;    // "QZ61_Editor OUT"
    auto timings = KeyboardRig::quickTimings();
    timings.keepAlivePeriod = 20ms;
    timings.watchdog = 100ms;
    ASSERT_TRUE (qz61Rig.connect (timings));

    std::this_thread::sleep_for (400ms);

    EXPECT_EQ (qz61Rig.keyboard.countOf (Heard::hand), 0);
    EXPECT_TRUE (qz61Rig.device->getPorts().isConnected()) << "no watchdog either";

    // The fixture's ordinary rig then connects with the same 20 ms period and a 5 s watchdog, and
    // keep-alives do arrive there.
    timings.watchdog = 5s;
    ASSERT_TRUE (rig.connect (timings));
    EXPECT_TRUE (rig.keyboard.waitFor (Heard::hand, 5, 10s)) << "on an ordinary port";
}

TEST_F (KeepAlive, WaitsWhileTheLinkIsBusyAndResumesAfterIt)
{
    auto timings = KeyboardRig::quickTimings();
    timings.keepAlivePeriod = 40ms;
    // After a busy period the next keep-alive waits 150 ms instead of the 40 ms period.
    timings.keepAliveAfterBusy = 150ms;
    ASSERT_TRUE (rig.connect (timings));
    rig.keyboard.addFault ({ Heard::request, 0, 2, FaultKind::noAnswer });    // keeps the send busy for 400 ms
    // Two keep-alives show the idle timer is running before the transfer starts.
    ASSERT_TRUE (rig.keyboard.waitFor (Heard::hand, 2, 2s));

    const auto global = patternedGlobal (0);
    rig.sendGlobal (global.data(), 0);
    // Taken after sendGlobal returns, so the pause is measured from the moment the link was
    // released.
    const auto released = std::chrono::steady_clock::now();
    ASSERT_TRUE (rig.keyboard.waitFor (Heard::endOfFile, 1, 1s));
    const auto handsBefore = rig.keyboard.countOf (Heard::hand);
    // Waits for one keep-alive beyond those heard by the end of the transfer.
    ASSERT_TRUE (rig.keyboard.waitFor (Heard::hand, handsBefore + 1, 2s));

    const auto log = rig.keyboard.log();
    const auto first = std::find (log.begin(), log.end(), "req");
    const auto last = std::find (log.begin(), log.end(), "eof");
    // Counts hand tokens between the first request and the end-of-file in the keyboard's log; any
    // would mean a keep-alive interrupted the transfer.
    EXPECT_EQ (std::count (first, last, "hand"), 0) << "no keep-alive while the transfer holds the link";
    // 120 ms leaves margin under the 150 ms pause yet is three times the 40 ms period.
    EXPECT_GE (millisecondsBetween (released, rig.keyboard.timesOf (Heard::hand).back()), 120.0)
        << "the pause after a busy period, not the 40 ms period";
}

TEST_F (KeepAlive, TheWatchdogDisconnectsWhenNothingGoesOut)
{
    auto timings = KeyboardRig::quickTimings();
    // A 10 s period sends no keep-alive within the 300 ms watchdog, so the watchdog has to fire.
    timings.keepAlivePeriod = 10s;
    timings.watchdog = 300ms;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE (rig.connect (timings));

    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! rig.device->getPorts().isConnected(); }, 10000));
    // 290 ms allows for clock granularity just under the 300 ms watchdog.
    EXPECT_GE (std::chrono::steady_clock::now() - start, 290ms);

    // The watchdog's disconnect itself warns of nothing; PLAY on the dropped link raises the one
    // "Device is lost." warning.
    rig.device->getModeCommand().setDeviceMode (false);
    EXPECT_EQ (rig.notifier.warnings(), juce::StringArray ("Device is lost."));
}

TEST_F (KeepAlive, KeepAlivesHoldTheWatchdogOff)
{
    auto timings = KeyboardRig::quickTimings();
    timings.keepAlivePeriod = 50ms;
    timings.watchdog = 1500ms;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE (rig.connect (timings));

    // Ten keep-alives and twice the watchdog's time have gone by.
    ASSERT_TRUE (rig.keyboard.waitFor (Heard::hand, 10, 20s));
    // Sleeps until 3000 ms after the start, twice the 1500 ms watchdog, long after it would have
    // fired without keep-alives.
    std::this_thread::sleep_until (start + 2 * timings.watchdog);

    EXPECT_TRUE (rig.device->getPorts().isConnected());
}

TEST_F (KeepAlive, TheReplyWaitEndsAtItsTimeOutAndNoLater)
{
    ASSERT_TRUE (rig.connect (realTimings()));
    // Three requests go unanswered and the fourth is answered, giving four requests and three
    // timed-out waits.
    rig.keyboard.addFault ({ Heard::request, 0, 3, FaultKind::noAnswer });

    const auto global = patternedGlobal (0);
    rig.sendGlobal (global.data(), 0);

    const auto requests = rig.keyboard.timesOf (Heard::request);
    ASSERT_EQ (requests.size(), 4u);
    for (size_t i = 1; i < requests.size(); ++i)
        EXPECT_GE (millisecondsBetween (requests[i - 1], requests[i]), 400.0) << "measured where the keyboard hears them";

    // E.g. 1530 ms from first to last request gives 510 ms; at least 495 shows each wait lasts its
    // 500 ms timeout, under 1000 that it is not doubled.
    const auto averageGap = millisecondsBetween (requests.front(), requests.back()) / 3.0;
    EXPECT_GE (averageGap, 495.0);
    EXPECT_LT (averageGap, 1000.0) << "one time-out between them, not two";
}

TEST_F (KeepAlive, AnAnsweredTransferWaitsForNoTimer)
{
    // Timers so long that 100 messages each waiting for one would take
    // minutes, however busy the machine; the speed itself is the benchmark's business.
    auto timings = realTimings();
    // A 2000 ms pause after busy would make any wait on it plainly visible in the elapsed time.
    timings.keepAliveAfterBusy = 2000ms;
    ASSERT_TRUE (rig.connect (timings));
    const auto multi = patternedMulti (4, "Fast");

    const auto start = std::chrono::steady_clock::now();
    rig.sendMulti (multi.data(), 12, false);
    const auto took = millisecondsBetween (start, std::chrono::steady_clock::now());

    EXPECT_EQ (rig.reports.results().at (0).status, "ok");
    // 98 packets is a multi split into 97 packages of 96 bytes and one of 51, as PackingTests
    // checks; a repeat would raise the count.
    EXPECT_EQ (rig.keyboard.countOf (Heard::packet), 98) << "no time-out, no repeat";
    EXPECT_LT (took, 20000.0) << "100 answered messages";
}
