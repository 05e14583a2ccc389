// A whole bank through the kernel's ALSA sequencer beside the same bank
// through the fake port layer, in one run, as the Device menu starts it: the
// keyboard answers at once on both, so what differs is what the real ports
// cost. Per bank: the time per answered message and the longest gap of the
// message thread, for each, and their ratios. It needs a sequencer: run it
// in the test machine, as scripts/run-benchmarks does (bench_guest_*).
#include <benchmark/benchmark.h>

#include "BankEditor.h"
#include "ShellBenchmarkMain.h"
#include "device/JuceMidiPortLayer.h"
#include "support/device/SequencerKeyboardLine.h"

#include <unistd.h>

namespace
{
    using namespace BankBenchmark;

    struct Measured
    {
        double seconds = 0, longestGapMs = 0;
        int banks = 0, failed = 0;

        void add (const Editor::Bank& bank)
        {
            seconds += bank.seconds;
            longestGapMs = std::max (longestGapMs, bank.longestGapMs);
            ++banks;
            failed += bank.completed ? 0 : 1;
        }

        double usPerAnswer() const    { return seconds / (banks * answersPerBank()) * 1e6; }
    };

    void runBanks (benchmark::State& state, bool sending)
    {
        if (::access ("/dev/snd/seq", R_OK | W_OK) != 0)
        {
            state.SkipWithError ("no ALSA sequencer here: this benchmark runs in the test machine");
            return;
        }

        auto fakePorts = std::make_shared<FakeMidiPorts>();
        fakePorts->addInput ("QZ61 MIDI 1");
        fakePorts->addOutput ("QZ61 MIDI 1");
        SimulatedKeyboard fakeKeyboard (*fakePorts, "QZ61 MIDI 1", "QZ61 MIDI 1");
        holdBuiltInMultis (fakeKeyboard);

        SequencerKeyboardLine line ("QZ61", "QZ61 MIDI 1", "QZ61 MIDI 1");
        SimulatedKeyboard realKeyboard (line);
        holdBuiltInMultis (realKeyboard);

        Editor throughFake (fakePorts, "QZ61 MIDI 1");
        Editor throughSequencer (std::make_shared<JuceMidiPortLayer>(), "QZ61 MIDI 1");

        if (! throughFake.connected || ! throughSequencer.connected)
        {
            state.SkipWithError ("the link did not connect");
            return;
        }

        Measured fake, real;

        for (auto _ : state)
        {
            const auto one = throughFake.runBank (sending);
            const auto other = throughSequencer.runBank (sending);
            state.SetIterationTime (other.seconds);
            fake.add (one);
            real.add (other);
        }

        state.counters["fake_us/answer"] = fake.usPerAnswer();
        state.counters["seq_us/answer"] = real.usPerAnswer();
        state.counters["answer_ratio"] = real.usPerAnswer() / fake.usPerAnswer();
        state.counters["fake_gap_ms"] = fake.longestGapMs;
        state.counters["seq_gap_ms"] = real.longestGapMs;
        state.counters["gap_ratio"] = fake.longestGapMs > 0 ? real.longestGapMs / fake.longestGapMs : 0.0;
        state.counters["failed"] = fake.failed + real.failed;
    }

    void BM_SendBankSequencerBesideFake (benchmark::State& state)       { runBanks (state, true); }
    void BM_ReceiveBankSequencerBesideFake (benchmark::State& state)    { runBanks (state, false); }
}

BENCHMARK (BM_SendBankSequencerBesideFake)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (2);
BENCHMARK (BM_ReceiveBankSequencerBesideFake)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (2);

int main (int argc, char** argv)
{
    return runShellBenchmarks (argc, argv);
}
