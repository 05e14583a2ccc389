// A whole bank through the kernel's USB MIDI driver beside the same bank
// through the fake port layer, in one run, as the Device menu starts it: the
// simulated keyboard is a full-speed USB MIDI device on the test machine's
// own bus (dummy_hcd), so what differs is what the real ports, snd-usb-audio
// and the USB frames cost. Per bank: the time per answered message and the
// longest gap of the message thread, for each, and their ratios. It needs
// the test machine, as scripts/run-benchmarks runs it (bench_guest_*).
#include "BanksBesideFake.h"
#include "ShellBenchmarkMain.h"
#include "usb/UsbKeyboard.h"

#include <unistd.h>

namespace
{
    using namespace BankBenchmark;

    void runBanks (benchmark::State& state, bool sending)
    {
        if (::access ("/dev/snd/seq", R_OK | W_OK) != 0 || ! UsbGadget::available())
        {
            state.SkipWithError ("no USB device controller here: this benchmark runs in the test machine");
            return;
        }

        UsbKeyboard usb;
        holdBuiltInMultis (usb.editMode());

        if (! usb.plugInEditMode (std::chrono::seconds (20)))
        {
            state.SkipWithError ("the USB MIDI device did not appear");
            return;
        }

        runBanksBesideFake (state, sending, "usb");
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
