#include <benchmark/benchmark.h>

#include "BenchmarkMain.h"

#include <string>

#include "support/device/KeyboardRig.h"

// Whole transfers, one run each, against a keyboard whose every answer is
// 0, 30, 100 or 300 ms late, or comes over a Bluetooth LE-like link
// (connection events 7.5 to 50 ms apart, answers made between two events
// leaving together), with the program's own timings. The keyboard's delays,
// summed, are the least a transfer can take, one answer after another:
// "ratio" is the time taken against that sum, "completed" the transfers that
// ended well. Runs that take minutes carry "long" in their names; the smoke
// run leaves them out (--benchmark_filter=-long), a run of their own takes
// them (--benchmark_filter=long).

namespace
{
    using Timing = SimulatedKeyboard::AnswerTiming;
    constexpr int answersPerMulti = 100;    // request, header and 98 packages; request and 99 acknowledgements

    MidiBytes multiToSend (int index)
    {
        MidiBytes multi (8192);

        for (size_t k = 0; k < multi.size(); ++k)
            multi[k] = static_cast<uint8_t> (k * 5 + static_cast<size_t> (index) * 11);

        return multi;
    }

    void runTransfers (benchmark::State& state, bool sending, int multis, Timing timing)
    {
        KeyboardRig rig;
        LinkTimings timings;                  // a reply is late after 500 ms
        timings.connectSettle = std::chrono::milliseconds (0);

        if (! rig.connect (timings))
        {
            state.SkipWithError ("the link did not connect");
            return;
        }

        rig.keyboard.setAnswerTiming (timing);
        std::vector<MidiBytes> blocks;

        for (int i = 0; i < multis && sending; ++i)
            blocks.push_back (multiToSend (i));

        int completed = 0, transfers = 0;
        double wall = 0.0, limit = 0.0;

        for (auto _ : state)
        {
            const auto imposedBefore = rig.keyboard.delaysImposed();
            const auto start = std::chrono::steady_clock::now();

            for (int i = 0; i < multis; ++i)
            {
                const auto outcome = sending ? rig.sendMulti (blocks[static_cast<size_t> (i)].data(), i, i == 0)
                                             : rig.receiveMulti (i, i == 0);
                completed += outcome.succeeded() ? 1 : 0;
                ++transfers;
            }

            wall += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
            limit += std::chrono::duration<double> (rig.keyboard.delaysImposed() - imposedBefore).count();
        }

        const auto answers = static_cast<double> (transfers * answersPerMulti);
        state.counters["completed"] = completed;
        state.counters["transfers"] = transfers;
        state.counters["limit_s"] = limit;
        state.counters["ratio"] = limit > 0.0 ? wall / limit : 0.0;
        state.counters["overhead_ms/answer"] = (wall - limit) / answers * 1e3;
    }

    struct Profile
    {
        std::string name;
        Timing timing;
        bool longForAMulti;
    };

    void registerAll()
    {
        using ms = std::chrono::milliseconds;
        const Profile profiles[] = {
            { "late:0ms", Timing::late (ms (0)), false },
            { "late:30ms", Timing::late (ms (30)), false },
            { "late:100ms", Timing::late (ms (100)), true },
            { "late:300ms", Timing::late (ms (300)), true },
            { "bluetoothLe", Timing::bluetoothLe (1), true },
        };

        for (const bool sending : { false, true })
        {
            for (const int multis : { 1, 128 })
            {
                for (const auto& profile : profiles)
                {
                    const bool bank = multis > 1;
                    const bool takesLong = profile.longForAMulti || (bank && profile.name != "late:0ms");
                    const auto name = std::string ("Transfers/") + (sending ? "send/" : "receive/") + (bank ? "bank/" : "multi/")
                                    + profile.name + (takesLong ? "/long" : "");

                    benchmark::RegisterBenchmark (name.c_str(), [sending, multis, timing = profile.timing] (benchmark::State& state)
                                                  {
                                                      runTransfers (state, sending, multis, timing);
                                                  })
                        ->Iterations (1)
                        ->Unit (benchmark::kSecond)
                        ->UseRealTime();
                }
            }
        }
    }
}

int main (int argc, char** argv)
{
    registerAll();
    return runBenchmarksWithFramework (argc, argv);
}
