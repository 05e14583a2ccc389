// A whole update through usbhid at full speed: the simulated keyboard in
// update mode is a USB HID device on the test machine's own bus (dummy_hcd),
// Keyflash's update steps run on hidapi as the update thread runs them
// (without its pauses). Beside the time: the limit the bus sets, one 64-byte
// report per 1 ms frame each way, for the reports that went out and came
// back. It needs the test machine, as scripts/run-benchmarks runs it
// (bench_guest_*).
#include "core/DatFileExamine.h"
#include "core/HidapiTransport.h"
#include "support/ScratchFolder.h"
#include "support/updater/UpdateFileBuilder.h"
#include "usb/UsbKeyboard.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

using namespace keyflash;

namespace
{
class NoPause final : public Sleeper
{
public:
    void sleepFor (std::chrono::milliseconds) override {}
};

// A 64 KiB "A1" image in blocks of 4 KiB.
void BM_UpdateThroughUsbHid (benchmark::State& state)
{
    if (! UsbGadget::available())
    {
        state.SkipWithError ("no USB device controller here: this benchmark runs in the test machine");
        return;
    }

    UsbKeyboard usb;

    if (! usb.error().empty() || ! usb.plugInUpdateMode (std::chrono::seconds (20)))
    {
        state.SkipWithError ("the USB HID device did not appear");
        return;
    }

    ScratchFolder folder ("qz61-bench");
    HidapiTransport transport;
    HidDevice link (transport, std::chrono::milliseconds (1000));
    NoPause sleeper;
    DatFileExamine file (link, sleeper, FlashTiming {});
    const auto image = patternImage (64 * 1024, 3);
    const auto path = folder.file ("image.dat").getFullPathName().toStdString();
    writeFileBytes (path, UpdateFileBuilder().pack ({ "A1", a1Settings (0x100000, 0, 4096), image }).build());

    if (! file.LoadFile (path) || ! file.Examine())
    {
        state.SkipWithError ("the update file does not load");
        return;
    }

    double seconds = 0;
    int out = 0, in = 0;

    for (auto _ : state)
    {
        const auto outBefore = usb.hidFace().reportsTaken();
        const auto inBefore = usb.hidFace().repliesSent();
        const auto start = std::chrono::steady_clock::now();
        bool ok = true;

        for (std::int32_t step = 0; step < file.GetStepCount() && ok; ++step)
            ok = file.RunStep (step);

        ok = file.Finish (ok) && ok;
        const auto took = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime (took);

        if (! ok || ! std::equal (image.begin(), image.end(), usb.updateMode().memory().begin()))
        {
            state.SkipWithError ("the update failed");
            return;
        }

        seconds += took;
        out += usb.hidFace().reportsTaken() - outBefore;
        in += usb.hidFace().repliesSent() - inBefore;
        usb.updateMode().clearRecord();
    }

    // Each way one report a frame: the busier way bounds the whole.
    const auto limitMs = static_cast<double> (std::max (out, in));
    state.counters["reports_out"] = out;
    state.counters["reports_in"] = in;
    state.counters["update_ms"] = seconds * 1e3;
    state.counters["frame_limit_ms"] = limitMs;
    state.counters["limit_ratio"] = limitMs > 0 ? seconds * 1e3 / limitMs : 0.0;
    state.counters["ms/report"] = out > 0 ? seconds * 1e3 / out : 0.0;
    state.SetBytesProcessed (state.iterations() * static_cast<std::int64_t> (image.size()));
}
BENCHMARK (BM_UpdateThroughUsbHid)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (1);
} // namespace

BENCHMARK_MAIN();
