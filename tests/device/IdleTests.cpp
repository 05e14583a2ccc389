#include <gtest/gtest.h>

#include <sys/resource.h>

#include "support/device/KeyboardRig.h"

using namespace std::chrono_literals;

namespace
{
    long voluntarySwitches()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        return usage.ru_nvcsw;
    }
}

// A connected, idle link sleeps between its keep-alives: over a second it
// wakes a handful of times, where a 1 ms poll would wake a thousand times.
TEST (IdleLink, SleepsBetweenKeepAlives)
{
    KeyboardRig rig ("QZ61 MIDI OUT", "QZ61 MIDI IN");
    LinkTimings timings;
    timings.connectSettle = 0ms;
    ASSERT_TRUE (rig.connect (timings));
    std::this_thread::sleep_for (100ms);

    const auto before = voluntarySwitches();
    std::this_thread::sleep_for (1s);
    const auto switches = voluntarySwitches() - before;

    EXPECT_LT (switches, 60);
    EXPECT_GE (rig.keyboard.countOf (SimulatedKeyboard::Heard::hand), 2);
    RecordProperty ("voluntaryContextSwitchesPerSecond", static_cast<int> (switches));
}
