// A whole bank through the kernel's USB MIDI driver beside the same bank
// through the fake port layer, in one run, as the Device menu starts it: the
// simulated keyboard is a full-speed USB MIDI device on the test machine's
// own bus (dummy_hcd), so what differs is what the real ports, snd-usb-audio
// and the USB frames cost. Per bank: the time per answered message and the
// longest gap of the message thread, for each, and their ratios. It needs
// the test machine, as scripts/run-benchmarks runs it (bench_guest_*).
#include <benchmark/benchmark.h>

#include "BankEditor.h"
#include "ShellBenchmarkMain.h"
#include "device/JuceMidiPortLayer.h"
#include "usb/UsbKeyboard.h"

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
        if (::access ("/dev/snd/seq", R_OK | W_OK) != 0 || ! UsbGadget::available())
        {
            state.SkipWithError ("no USB device controller here: this benchmark runs in the test machine");
            return;
        }

        auto fakePorts = std::make_shared<FakeMidiPorts>();
        fakePorts->addInput ("QZ61 MIDI 1");
        fakePorts->addOutput ("QZ61 MIDI 1");
        SimulatedKeyboard fakeKeyboard (*fakePorts, "QZ61 MIDI 1", "QZ61 MIDI 1");
        holdBuiltInMultis (fakeKeyboard);

        UsbKeyboard usb;
        holdBuiltInMultis (usb.editMode());

        if (! usb.plugInEditMode (std::chrono::seconds (20)))
        {
            state.SkipWithError ("the USB MIDI device did not appear");
            return;
        }

        Editor throughFake (fakePorts, "QZ61 MIDI 1");
        Editor throughUsb (std::make_shared<JuceMidiPortLayer>(), "QZ61 MIDI 1");

        if (! throughFake.connected || ! throughUsb.connected)
        {
            state.SkipWithError ("the link did not connect");
            return;
        }

        Measured fake, real;

        for (auto _ : state)
        {
            const auto one = throughFake.runBank (sending);
            const auto other = throughUsb.runBank (sending);
            state.SetIterationTime (other.seconds);
            fake.add (one);
            real.add (other);
        }

        state.counters["fake_us/answer"] = fake.usPerAnswer();
        state.counters["usb_us/answer"] = real.usPerAnswer();
        state.counters["answer_ratio"] = real.usPerAnswer() / fake.usPerAnswer();
        state.counters["fake_gap_ms"] = fake.longestGapMs;
        state.counters["usb_gap_ms"] = real.longestGapMs;
        state.counters["gap_ratio"] = fake.longestGapMs > 0 ? real.longestGapMs / fake.longestGapMs : 0.0;
        state.counters["failed"] = fake.failed + real.failed;
    }

    void BM_SendBankUsbBesideFake (benchmark::State& state)       { runBanks (state, true); }
    void BM_ReceiveBankUsbBesideFake (benchmark::State& state)    { runBanks (state, false); }
}

BENCHMARK (BM_SendBankUsbBesideFake)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (1);
BENCHMARK (BM_ReceiveBankUsbBesideFake)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (1);

int main (int argc, char** argv)
{
    return runShellBenchmarks (argc, argv);
}
