/*
 * Drives PlayEventThrottle through timed changes and checks which events it releases and when. The
 * run helper applies changes in time order and polls right after any change that asks for a pass.
 * It polls again whenever a poll asks to be woken, and records each event with its pass time.
 * Controls share one channel that keeps only the newest change, while each pad axis keeps its own
 * value and timing. With the 5 and 20 timings, a change on an idle channel goes 5 ms later, and a
 * busy channel waits until more than 20 ms after its last send.
 */
#include <gtest/gtest.h>

#include "shell/surface/PlayEventThrottle.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

namespace
{
    constexpr PlaySendTimings timings { 5, 20, 500 };

    // playOn and playOff never reach the throttle; they change the flag handed to poll.
    enum class What { control, pitchX, pitchY, playOn, playOff };

    struct Change
    {
        uint64_t at;
        What what;
        int id = 0;         // controlId of a control change
        int value = 0;
    };

    struct Sent
    {
        uint64_t at;
        int param;
        int value;

        bool operator== (const Sent& o) const   { return at == o.at && param == o.param && value == o.value; }
    };

    std::ostream& operator<< (std::ostream& os, const Sent& s)
    {
        return os << "(1, " << s.param << ", " << s.value << ") at " << s.at;
    }

    Change control (uint64_t at, int id, int value)   { return { at, What::control, id, value }; }
    Change padX (uint64_t at, int value)               { return { at, What::pitchX, 31, value }; }
    Change padY (uint64_t at, int value)               { return { at, What::pitchY, 32, value }; }

    // Runs the throttle as its sender does: a pass after every change that
    // asks for one and whenever the last pass asked to be woken. Times are
    // given from base, on the wrapping millisecond counter.
    std::vector<Sent> run (const std::vector<Change>& changes, uint64_t until, bool playing = true, uint32_t base = 0)
    {
        PlayEventThrottle throttle (timings);
        std::vector<Sent> sent;
        std::optional<uint64_t> nextPass;
        size_t next = 0;

        const auto pass = [&] (uint64_t now)
        {
            // base + now is truncated to 32 bits, so a large base makes the counter wrap inside a
            // case.
            const auto result = throttle.poll ((uint32_t) (base + now), playing);

            for (int i = 0; i < result.count; ++i)
            {
                const auto& e = result.events[(size_t) i];
                EXPECT_EQ (e.kind, 1);
                sent.push_back ({ now, e.param, e.value });
            }

            // Each pass replaces the pending wake-up, so only the newest poll decides when the
            // next one runs.
            nextPass.reset();
            if (result.wakeInMs.has_value())
                nextPass = now + *result.wakeInMs;
        };

        for (;;)
        {
            // A change due at the same time as the pending pass is applied first, so that pass
            // sees it.
            const bool changeFirst = next < changes.size() && (! nextPass.has_value() || changes[next].at <= *nextPass);

            if (changeFirst)
            {
                const auto& c = changes[next++];
                const auto now = (uint32_t) (base + c.at);
                bool look = false;
                // Only whether a change asks for a pass matters. The wait it returns is ignored,
                // and the pass at the change's own time finds the real wake-up.
                const auto due = [] (std::optional<uint32_t> wait) { return wait.has_value(); };

                switch (c.what)
                {
                    case What::control:   look = due (throttle.controlChanged (c.id, c.value, now)); break;
                    case What::pitchX:    look = due (throttle.pitchChanged (PlayEventThrottle::Axis::x, c.value, now)); break;
                    case What::pitchY:    look = due (throttle.pitchChanged (PlayEventThrottle::Axis::y, c.value, now)); break;
                    // Turning play on forces a pass so held values go at once; turning it off
                    // needs no pass.
                    case What::playOn:    playing = true; look = true; break;
                    case What::playOff:   playing = false; break;
                }

                if (look)
                    pass (c.at);
            }
            else if (nextPass.has_value() && *nextPass <= until)
            {
                pass (*nextPass);
            }
            else
            {
                // Returns once no change is left and no wake-up falls at or before until.
                return sent;
            }
        }
    }

    struct ThrottleCase
    {
        const char* name;
        std::vector<Change> changes;
        std::vector<Sent> sent;
        uint32_t base = 1000;
    };

    void PrintTo (const ThrottleCase& c, std::ostream* os)    { *os << c.name; }
}

class Throttle : public testing::TestWithParam<ThrottleCase> {};

TEST_P (Throttle, SendsTheNewestValuesInTime)
{
    const auto& c = GetParam();
    EXPECT_EQ (run (c.changes, 5000, true, c.base), c.sent);
}

// Controls share one channel: in P1ThenSwitch2 the change to 23 replaces the pending 33 before the
// 1005 pass. Unlike a control, the pad does not resend a value equal to the last one sent. In
// PadAxesKeepTimeOnTheirOwn, Y first changes at 1012 and goes at 1017, while X, sent at 1005,
// holds 11 until 1026. In AcrossTheCounterWrap, base 0xFFFFFC10 puts 1000 at 0xFFFFFFF8, so the
// counter wraps to 0 at 1008, between the two sends.
INSTANTIATE_TEST_SUITE_P (Cases, Throttle, testing::Values (
    // After a quiet second: the first within 10 ms, the second in the first
    // pass more than 20 ms after that send, nothing else.
    ThrottleCase { "Knob3To90Then95", { control (1000, 13, 90), control (1015, 13, 95) },
                   { { 1005, 13, 90 }, { 1026, 13, 95 } } },
    ThrottleCase { "P1ThenSwitch2BeforeTheNextPass", { control (1000, 33, 127), control (1003, 23, 127) },
                   { { 1005, 23, 127 } } },
    ThrottleCase { "ManyChangesInOneWindowSendTheNewest",
                   { control (1000, 13, 1), control (1006, 13, 2), control (1010, 13, 3), control (1020, 13, 4),
                     control (1025, 13, 5) },
                   { { 1005, 13, 1 }, { 1026, 13, 5 } } },
    ThrottleCase { "AValueThatDoesNotChangeIsSentOnce", { control (1000, 2, 50) }, { { 1005, 2, 50 } } },
    ThrottleCase { "SameValueAgainIsSentAgainForAControl", { control (1000, 33, 127), control (1100, 33, 127) },
                   { { 1005, 33, 127 }, { 1105, 33, 127 } } },
    ThrottleCase { "ALateChangeIsNotHeldBack", { control (1000, 13, 90), control (1300, 13, 95) },
                   { { 1005, 13, 90 }, { 1305, 13, 95 } } },
    // The knob springs back: (64, 64) is sent once on each axis.
    ThrottleCase { "PadReleased",
                   { padX (1000, 80), padY (1000, 70), padX (1200, 64), padY (1200, 64) },
                   { { 1005, 31, 80 }, { 1005, 32, 70 }, { 1205, 31, 64 }, { 1205, 32, 64 } } },
    ThrottleCase { "PadReleasedAtItsCentreValuesSendsNothingNew",
                   { padX (1000, 64), padY (1000, 64), padX (1200, 64), padY (1200, 64) },
                   { { 1005, 31, 64 }, { 1005, 32, 64 } } },
    ThrottleCase { "PadAxesKeepTimeOnTheirOwn",
                   { padX (1000, 10), padY (1012, 20), padX (1014, 11), padY (1020, 21) },
                   { { 1005, 31, 10 }, { 1017, 32, 20 }, { 1026, 31, 11 }, { 1038, 32, 21 } } },
    ThrottleCase { "ControlsAndPadDoNotHoldEachOtherBack",
                   { control (1000, 11, 5), padX (1000, 30), padY (1002, 40) },
                   { { 1005, 11, 5 }, { 1005, 31, 30 }, { 1007, 32, 40 } } },
    ThrottleCase { "AcrossTheCounterWrap", { control (1000, 13, 90), control (1015, 13, 95) },
                   { { 1005, 13, 90 }, { 1026, 13, 95 } }, 0xFFFFFC10u }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// A change arrives every millisecond from 1000 to 1999 with value t % 128. The first send comes
// within 10 ms and sends stay more than 20 ms apart. Each send carries the value current at its
// time, and the last one, 1999 % 128 = 79, goes by 2020.
TEST (Throttle, AControlMovingAllTheTimeSendsAtMostOncePer20ms)
{
    std::vector<Change> changes;
    for (uint64_t t = 1000; t < 2000; ++t)
        changes.push_back (control (t, 13, (int) (t % 128)));

    const auto sent = run (changes, 5000);

    ASSERT_GT (sent.size(), 40u);
    EXPECT_LE (sent.front().at, 1010u);

    for (size_t i = 1; i < sent.size(); ++i)
        EXPECT_GT (sent[i].at - sent[i - 1].at, 20u) << sent[i];

    // The newest value always goes, the last one included.
    for (const auto& s : sent)
        EXPECT_EQ (s.value, (int) (std::min<uint64_t> (s.at, 1999) % 128)) << s;

    EXPECT_EQ (sent.back().value, 1999 % 128);
    EXPECT_LE (sent.back().at, 1999u + 21u);
}

TEST (Throttle, OutsidePlayModeNothingIsSentAndValuesWait)
{
    // With play off throughout, the throttle keeps both changes and nothing is sent.
    EXPECT_TRUE (run ({ padX (1000, 10), control (1001, 13, 90) }, 5000, false).empty());

    const auto sent = run ({ padX (1000, 10), control (1001, 13, 90), { 3000, What::playOn } }, 5000, false);
    // The playOn at 3000 forces a pass that sends both held values at once, the control before the
    // pad.
    EXPECT_EQ (sent, (std::vector<Sent> { { 3000, 13, 90 }, { 3000, 31, 10 } }));
}

TEST (Throttle, OnlyAChangeOnAnIdleChannelGivesANewTime)
{
    PlayEventThrottle throttle (timings);
    using Wait = std::optional<uint32_t>;

    // A change on an idle channel returns the 5 ms delay. A second change before the send returns
    // nothing because a pass is already due.
    EXPECT_EQ (throttle.controlChanged (13, 1, 100), Wait (5u));
    EXPECT_EQ (throttle.controlChanged (13, 2, 101), Wait());
    EXPECT_EQ (throttle.pitchChanged (PlayEventThrottle::Axis::x, 1, 101), Wait (5u));
    EXPECT_EQ (throttle.pitchChanged (PlayEventThrottle::Axis::x, 2, 101), Wait());
    EXPECT_EQ (throttle.pitchChanged (PlayEventThrottle::Axis::x, 2, 101), Wait());
    EXPECT_TRUE (throttle.hasPending());

    // Polled at 102, nothing is due yet, and the wake-up is 3 ms, to 105.
    const auto early = throttle.poll (102, true);
    EXPECT_EQ (early.count, 0);
    EXPECT_EQ (early.wakeInMs, Wait (3u));

    const auto due = throttle.poll (106, true);
    ASSERT_EQ (due.count, 2);
    EXPECT_EQ (due.events[0].param, 13);
    EXPECT_EQ (due.events[0].value, 2);
    EXPECT_EQ (due.events[1].param, 31);
    EXPECT_EQ (due.events[1].value, 2);
    // After a send the throttle asks for a pass 21 ms later, the first time another send is
    // allowed.
    EXPECT_EQ (due.wakeInMs, Wait (21u));
    EXPECT_FALSE (throttle.hasPending());

    // A change right after a send waits for the interval.
    EXPECT_EQ (throttle.controlChanged (13, 3, 110), Wait (17u));
    // That wait is 106 + 21 - 110 = 17, and polling early at 110 only repeats it; at 127 the value
    // goes.
    const auto held = throttle.poll (110, true);
    EXPECT_EQ (held.count, 0);
    EXPECT_EQ (held.wakeInMs, Wait (17u));
    EXPECT_EQ (throttle.poll (127, true).count, 1);

    // The pass after finds nothing, and nothing waits.
    const auto after = throttle.poll (148, true);
    EXPECT_EQ (after.count, 0);
    EXPECT_FALSE (after.wakeInMs.has_value());

    // An equal pad value after a send is still the last one given: nothing.
    EXPECT_EQ (throttle.pitchChanged (PlayEventThrottle::Axis::x, 2, 200), Wait());
}
