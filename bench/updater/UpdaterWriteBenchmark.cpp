#include "core/DatFileExamine.h"
#include "support/ScratchFolder.h"
#include "support/updater/SimulatedUpdateKeyboard.h"
#include "support/updater/UpdateFileBuilder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

using namespace keyflash;

namespace
{
constexpr std::size_t imageSize = 1u << 20;

// Takes every report and answers nothing: what framing alone costs.
class NullTransport final : public HidTransport
{
public:
    int countDevices (std::uint16_t, std::uint16_t) override { return 1; }
    bool openDevice (std::uint16_t, std::uint16_t) override { return true; }
    bool writeReport (const std::uint8_t* report, std::size_t) override { benchmark::DoNotOptimize (report[9]); return true; }
    int readReport (std::uint8_t*, std::size_t, int) override { return 0; }
    void closeDevice() override {}
    void exit() override {}
};

// A whole "A1" update of a 1 MiB image, step by step as the update thread
// runs it (without its pauses), against the simulated keyboard: the
// updater's framing, sums and packets plus the simulation's own work.
void BM_WriteA1Image (benchmark::State& state)
{
    ScratchFolder folder ("qz61-bench");
    SimulatedUpdateKeyboard keyboard (2 * imageSize);
    keyboard.onUnexpected ([] (const std::string& what) { std::cerr << "unexpected: " << what << '\n'; std::abort(); });
    HidDevice link (keyboard, std::chrono::milliseconds (1000));
    DatFileExamine file (link, folder.path().toStdString());

    const auto image = patternImage (imageSize);
    const auto path = folder.file ("image.dat").getFullPathName().toStdString();
    writeFileBytes (path, UpdateFileBuilder().pack ({ "A1", a1Settings (4u << 20, 0, static_cast<std::uint32_t> (state.range (0))), image }).build());

    if (! file.LoadFile (path) || ! file.Examine())
    {
        state.SkipWithError ("the update file does not load");
        return;
    }

    for (auto _ : state)
    {
        bool ok = true;

        for (std::int32_t step = 0; step < file.GetStepCount() && ok; ++step)
            ok = file.RunStep (step);

        ok = file.Finish (ok) && ok;

        if (! ok)
        {
            state.SkipWithError ("the update failed");
            return;
        }

        state.PauseTiming();
        keyboard.clearRecord();
        state.ResumeTiming();
    }

    state.SetBytesProcessed (state.iterations() * static_cast<std::int64_t> (imageSize));
}
BENCHMARK (BM_WriteA1Image)->Arg (65536)->Arg (4096)->Unit (benchmark::kMillisecond);

// The link's framing of 64-byte data packets into reports, nothing answering.
void BM_FrameDataPackets (benchmark::State& state)
{
    NullTransport transport;
    HidDevice link (transport, std::chrono::milliseconds (10));
    const auto image = patternImage (imageSize);

    for (auto _ : state)
        for (std::size_t offset = 0; offset < imageSize; offset += 64)
            link.Write (image.data() + offset, 64);

    state.SetBytesProcessed (state.iterations() * static_cast<std::int64_t> (imageSize));
}
BENCHMARK (BM_FrameDataPackets)->Unit (benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
