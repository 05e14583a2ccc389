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

class NoPause final : public Sleeper
{
public:
    void sleepFor (std::chrono::milliseconds) override {}
};

// A whole update of one pack, step by step as the update thread runs it
// (without its pauses; the status polling's pauses injected away), against
// the simulated keyboard: the updater's framing, sums and packets plus the
// simulation's own work.
void runUpdate (benchmark::State& state, SimulatedUpdateKeyboard& keyboard, const UpdatePack& pack)
{
    ScratchFolder folder ("qz61-bench");
    keyboard.onUnexpected ([] (const std::string& what) { std::cerr << "unexpected: " << what << '\n'; std::abort(); });
    HidDevice link (keyboard, std::chrono::milliseconds (1000));
    NoPause sleeper;
    DatFileExamine file (link, sleeper, FlashTiming {});

    const auto path = folder.file ("image.dat").getFullPathName().toStdString();
    writeFileBytes (path, UpdateFileBuilder().pack (pack).build());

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

    state.SetBytesProcessed (state.iterations() * static_cast<std::int64_t> (pack.image.size()));
}

// A 1 MiB "A1" image in blocks of the given length.
void BM_WriteA1Image (benchmark::State& state)
{
    constexpr std::size_t imageSize = 1u << 20;
    SimulatedUpdateKeyboard keyboard (2 * imageSize);
    const auto blockLength = static_cast<std::uint32_t> (state.range (0));
    runUpdate (state, keyboard, { "A1", a1Settings (4u << 20, 0, blockLength), patternImage (imageSize) });
}
BENCHMARK (BM_WriteA1Image)->Arg (65536)->Arg (4096)->Unit (benchmark::kMillisecond);

constexpr std::size_t flashImageSize = 4u << 20;

// Erase, program and check of a 4 MiB "A2" image on a parallel flash of 65
// sectors of 64 KiB (the last reserved), each busy for three status reads;
// word programming (0) or buffer programming (1), packets of 0x1000 words.
void BM_WriteA2Image (benchmark::State& state)
{
    NorFlashLayout chip;
    chip.sectorAddresses.clear();

    for (std::uint32_t sector = 0; sector <= 65; ++sector)
        chip.sectorAddresses.push_back (sector * 0x8000);

    chip.reservedSectors = { 64 * 0x8000 };

    SimulatedUpdateKeyboard keyboard (64);
    keyboard.attachNorFlash (chip);
    keyboard.setBusyReadsPerErase (3);

    A2Choices choices;
    choices.bufferProgramming = state.range (0) != 0;
    runUpdate (state, keyboard, { "A2", a2Settings (chip, choices), patternImage (flashImageSize) });
}
BENCHMARK (BM_WriteA2Image)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

// The same for a 4 MiB "C1" image on an 8 MiB serial flash: sectors of
// 64 KiB (the first reserved), chunks of 8 KiB.
void BM_WriteC1Image (benchmark::State& state)
{
    SerialFlashLayout chip;
    chip.size = 8u << 20;

    SimulatedUpdateKeyboard keyboard (64);
    keyboard.attachSerialFlash (chip);
    keyboard.setBusyReadsPerErase (3);
    runUpdate (state, keyboard, { "C1", c1Settings (chip), patternImage (flashImageSize) });
}
BENCHMARK (BM_WriteC1Image)->Unit (benchmark::kMillisecond);

// The link's framing of 64-byte data packets into reports, nothing answering.
void BM_FrameDataPackets (benchmark::State& state)
{
    constexpr std::size_t imageSize = 1u << 20;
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
