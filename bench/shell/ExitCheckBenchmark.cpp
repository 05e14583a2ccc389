// What quitting costs: deciding whether the settings were edited, and writing
// the working copy when they were.
#include <benchmark/benchmark.h>

#include "resources/EmbeddedResources.h"
#include "shell/files/SettingsEdits.h"
#include "store/SettingsFiles.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace
{
    std::unique_ptr<SettingsImage> builtIn()
    {
        auto image = std::make_unique<SettingsImage>();
        loadBuiltInImage (*image, BinaryData::Global_Multi_bin, static_cast<size_t> (BinaryData::Global_Multi_binSize));
        return image;
    }
}

static void BM_EditCheckByteForByte (benchmark::State& state)
{
    const auto clean = builtIn();
    auto current = std::make_unique<SettingsImage> (*clean);
    // Multi 127's tail byte 200 is raised by one, so settingsDiffer is timed on two images that
    // differ in exactly one byte instead of on equal ones.
    ++current->bank.multis[127].tail[200];

    for (auto _ : state)
        benchmark::DoNotOptimize (settingsDiffer (*current, *clean));

    // Each iteration reads both images, so the bytes processed are 2 × fileSize per iteration;
    // 1,000 iterations report 2,000 × fileSize bytes.
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * 2 * static_cast<int64_t> (SettingsImage::fileSize));
}
BENCHMARK (BM_EditCheckByteForByte)->Unit (benchmark::kMicrosecond);

static void BM_EditCheckByteSum (benchmark::State& state)
{
    const auto clean = builtIn();
    // The copy is left equal to the built-in image, so both sums match and neither side can stop
    // early.
    const auto current = std::make_unique<SettingsImage> (*clean);

    for (auto _ : state)
        benchmark::DoNotOptimize (byteSum (*current) != byteSum (*clean));
}
BENCHMARK (BM_EditCheckByteSum)->Unit (benchmark::kMicrosecond);

static void BM_WriteWorkingCopy (benchmark::State& state)
{
    // mkdtemp overwrites the trailing XXXXXX in place, so the name must be a writable array ending
    // in six X's.
    char folder[] = "/tmp/qz61-bench-copy-XXXXXX";
    if (::mkdtemp (folder) == nullptr)
    {
        state.SkipWithError ("no scratch folder");
        return;
    }

    const auto path = juce::String (folder) + "/Temp_Config";
    auto image = builtIn();

    // Every iteration writes the same path, so after the first pass each save replaces an existing
    // file.
    for (auto _ : state)
        benchmark::DoNotOptimize (saveSettingsFile (*image, path));

    // The scratch folder and the file in it are removed only after a successful mkdtemp, since the
    // skip path returns before this.
    std::filesystem::remove_all (folder);
}
BENCHMARK (BM_WriteWorkingCopy)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
