// A whole bank through the kernel's ALSA sequencer beside the same bank
// through the fake port layer, in one run, as the Device menu starts it: the
// keyboard answers at once on both, so what differs is what the real ports
// cost. Per bank: the time per answered message and the longest gap of the
// message thread, for each, and their ratios. It needs a sequencer: run it
// in the test machine, as scripts/run-benchmarks does (bench_guest_*).
#include "BanksBesideFake.h"
#include "ShellBenchmarkMain.h"
#include "support/device/SequencerKeyboardLine.h"

#include <unistd.h>

namespace
{
    using namespace BankBenchmark;

    void runBanks (benchmark::State& state, bool sending)
    {
        if (::access ("/dev/snd/seq", R_OK | W_OK) != 0)
        {
            state.SkipWithError ("no ALSA sequencer here: this benchmark runs in the test machine");
            return;
        }

        SequencerKeyboardLine line ("QZ61", "QZ61 MIDI 1", "QZ61 MIDI 1");
        SimulatedKeyboard realKeyboard (line);
        holdBuiltInMultis (realKeyboard);

        runBanksBesideFake (state, sending, "seq");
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
