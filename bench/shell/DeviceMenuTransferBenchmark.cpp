// "Send All Multis" and "Receive All Multis" as the Device menu starts them,
// through the main component, the link and the simulated keyboard answering
// at once, in the main window when there is a display. Besides the time of
// the whole bank it measures the longest gap between two callbacks of a
// 1 ms timer on the message thread while the transfer runs, and apart from
// it how long the start took (it writes the working copy).
#include <benchmark/benchmark.h>

#include "BankEditor.h"
#include "ShellBenchmarkMain.h"

namespace
{
    using namespace BankBenchmark;

    struct FakeKeyboard
    {
        FakeKeyboard()
        {
            ports->addInput ("QZ61_Editor IN");
            ports->addOutput ("QZ61_Editor OUT");
            holdBuiltInMultis (keyboard);
        }

        std::shared_ptr<FakeMidiPorts> ports = std::make_shared<FakeMidiPorts>();
        SimulatedKeyboard keyboard { *ports, "QZ61_Editor OUT", "QZ61_Editor IN" };
    };

    void runBank (benchmark::State& state, bool sending)
    {
        FakeKeyboard keyboard;
        Editor editor (keyboard.ports, "QZ61_Editor OUT");

        if (! editor.connected)
        {
            state.SkipWithError ("the link did not connect");
            return;
        }

        double longestGap = 0.0, seconds = 0.0, startCall = 0.0;
        int banks = 0, failed = 0;

        for (auto _ : state)
        {
            const auto bank = editor.runBank (sending);
            state.SetIterationTime (bank.seconds);
            seconds += bank.seconds;
            longestGap = std::max (longestGap, bank.longestGapMs);
            startCall = std::max (startCall, bank.startMs);
            ++banks;

            if (! bank.completed)
                ++failed;
        }

        state.counters["us/answer"] = seconds / (banks * answersPerBank()) * 1e6;
        state.counters["longest_gap_ms"] = longestGap;
        state.counters["failed"] = failed;
        state.counters["start_ms"] = startCall;
    }

    void BM_SendAllMultisFromTheMenu (benchmark::State& state)       { runBank (state, true); }
    void BM_ReceiveAllMultisFromTheMenu (benchmark::State& state)    { runBank (state, false); }
}

BENCHMARK (BM_SendAllMultisFromTheMenu)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (3);
BENCHMARK (BM_ReceiveAllMultisFromTheMenu)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (3);

int main (int argc, char** argv)
{
    return runShellBenchmarks (argc, argv);
}
