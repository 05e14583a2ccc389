/*
 * Every benchmark here builds a fresh Bench, so each run connects a new rig and prepares 128
 * distinct 8192-byte multis before any clock starts. runTransfers then sends or receives multis 0
 * to n-1 on each iteration, counting 100 answers per multi whether or not it succeeded. After the
 * loop it turns wall, keyboard and CPU time into per-answer counters and counts the failed
 * reports. BM_IdleLink stands apart: it only connects, sleeps and counts how often the process
 * gave up the CPU.
 */
#include <benchmark/benchmark.h>

#include "BenchmarkMain.h"
#include <juce_events/juce_events.h>

#include <sys/resource.h>

#include "support/device/KeyboardRig.h"

// Whole transfers against the simulated keyboard, which answers at once
// through the fake ports. Each multi draws 100 answers (request, header and 98
// packages for a send; request and 99 acknowledgements for a reception). The
// keyboard's own time is measured and taken out of the link's overhead.

namespace
{
    constexpr int answersPerMulti = 100;

    // User plus system CPU time of the whole process, over all its threads, in seconds; for
    // example 1 s and 250000 us give 1.25.
    double processCpuSeconds()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        const auto seconds = [] (const timeval& t) { return static_cast<double> (t.tv_sec) + static_cast<double> (t.tv_usec) * 1e-6; };
        return seconds (usage.ru_utime) + seconds (usage.ru_stime);
    }

    // How many times the process gave up the CPU of its own accord, as when blocking or sleeping.
    long voluntarySwitches()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        return usage.ru_nvcsw;
    }

    struct Bench
    {
        Bench()
        {
            LinkTimings timings;    // the program's own: a reply is late after 500 ms
            timings.connectSettle = std::chrono::milliseconds (0);
            // When this is false, runTransfers skips the benchmark with an error before timing
            // anything.
            connected = rig.connect (timings);

            // Multi i is sent as multi number i, and its pattern shifts with i so no two blocks
            // match; for example k = 1, i = 2 gives byte 13.
            for (int i = 0; i < 128; ++i)
            {
                multis.emplace_back (8192);
                for (size_t k = 0; k < 8192; ++k)
                    multis.back()[k] = static_cast<uint8_t> (k * 7 + static_cast<size_t> (i) * 3);
            }
        }

        KeyboardRig rig;
        bool connected = false;
        std::vector<MidiBytes> multis;
    };

    void runTransfers (benchmark::State& state, int multiCount, bool sending)
    {
        Bench bench;

        if (! bench.connected)
        {
            state.SkipWithError ("the link did not connect");
            return;
        }

        // These baselines are taken after Bench is built, so connecting and filling the blocks
        // stay out of every counter.
        const auto keyboardBefore = bench.rig.keyboard.timeSpentAnswering();
        const auto cpuBefore = processCpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        int64_t answers = 0;

        for (auto _ : state)
        {
            for (int i = 0; i < multiCount; ++i)
            {
                // Only the first transfer of each iteration gets true as its last argument;
                // outcomes are not checked here but through the reports afterwards.
                if (sending)
                    bench.rig.sendMulti (bench.multis[static_cast<size_t> (i)].data(), i, i == 0);
                else
                    bench.rig.receiveMulti (i, i == 0);
            }

            // For example, three iterations of the 128-multi case give 3 × 128 × 100 = 38400
            // answers.
            answers += multiCount * answersPerMulti;
        }

        const auto wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallBefore).count();
        const auto keyboard = std::chrono::duration<double> (bench.rig.keyboard.timeSpentAnswering() - keyboardBefore).count();
        const auto results = bench.rig.reports.results();
        const auto failures = std::count_if (results.begin(), results.end(), [] (const auto& r) { return r.status != "ok"; });
        // Seconds become microseconds per answer: 2 s over 38400 answers gives about 52.1 us.
        const auto perAnswer = [answers] (double seconds) { return seconds / static_cast<double> (answers) * 1e6; };

        // kIsRate makes the library divide by the measured time, giving answers per second.
        state.counters["answers/s"] = benchmark::Counter (static_cast<double> (answers), benchmark::Counter::kIsRate);
        state.counters["us/answer"] = perAnswer (wall);
        state.counters["link_us/answer"] = perAnswer (wall - keyboard);
        // Every thread of the process counts here, so this can exceed the wall time per answer.
        state.counters["cpu_us/answer"] = perAnswer (processCpuSeconds() - cpuBefore);
        state.counters["failed"] = static_cast<double> (failures);
    }

    void BM_SendMulti (benchmark::State& state)        { runTransfers (state, 1, true); }
    void BM_SendAllMultis (benchmark::State& state)    { runTransfers (state, 128, true); }
    void BM_ReceiveMulti (benchmark::State& state)     { runTransfers (state, 1, false); }
    void BM_ReceiveAllMultis (benchmark::State& state) { runTransfers (state, 128, false); }

    // An idle, connected link on a port with keep-alive: how often the process wakes.
    void BM_IdleLink (benchmark::State& state)
    {
        KeyboardRig rig ("QZ61 MIDI OUT", "QZ61 MIDI IN");
        LinkTimings timings;
        timings.connectSettle = std::chrono::milliseconds (0);
        // The result is not checked; the wake-ups are counted even if the link did not connect.
        rig.connect (timings);
        const auto before = voluntarySwitches();
        const auto start = std::chrono::steady_clock::now();

        for (auto _ : state)
            std::this_thread::sleep_for (std::chrono::milliseconds (500));

        const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        // Voluntary switches from the measuring thread's own sleeps are counted here too.
        state.counters["wakeups/s"] = static_cast<double> (voluntarySwitches() - before) / seconds;
    }
}

BENCHMARK (BM_SendMulti)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_ReceiveMulti)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_SendAllMultis)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_ReceiveAllMultis)->Unit (benchmark::kMillisecond)->UseRealTime();
// Two fixed iterations of 500 ms give a window of about one second.
BENCHMARK (BM_IdleLink)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (2);

int main (int argc, char** argv)
{
    return runBenchmarksWithFramework (argc, argv);
}
