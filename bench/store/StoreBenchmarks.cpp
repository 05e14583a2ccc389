/*
 * Times the settings store on the built-in image: loading and validating a saved file, saving it,
 * and marking an image clean then summing its bytes. Each benchmark builds its own Fixture, which
 * loads the built-in image, makes a scratch folder and saves the image there, so the load
 * benchmark reads a real file. The fixture's destructor removes the folder afterwards.
 */
#include <benchmark/benchmark.h>

#include <juce_core/juce_core.h>

#include "resources/EmbeddedResources.h"
#include "store/SettingsFiles.h"
#include "store/SettingsImage.h"

#include <memory>

namespace
{
    struct Fixture
    {
        Fixture()
        {
            // The image must be filled before it is saved, so the file written below holds the
            // built-in settings.
            loadBuiltInImage (*image, BinaryData::Global_Multi_bin, static_cast<size_t> (BinaryData::Global_Multi_binSize));
            folder.createDirectory();
            saveSettingsFile (*image, file.getFullPathName());
        }

        ~Fixture() { folder.deleteRecursively(); }

        std::unique_ptr<SettingsImage> image = std::make_unique<SettingsImage>();
        juce::File folder = juce::File::createTempFile ("qz61-bench");
        // Declared after folder, so folder already holds its path when this file's path is built
        // from it.
        juce::File file = folder.getChildFile ("bench.qz6");
    };
}

static void BM_LoadAndValidateSettingsFile (benchmark::State& state)
{
    Fixture fixture;
    // Loads go into an image of their own, leaving the fixture's image as it was loaded.
    auto target = std::make_unique<SettingsImage>();

    for (auto _ : state)
        if (! loadSettingsFile (*target, fixture.file.getFullPathName()))
            state.SkipWithError ("load failed");

    // Counting one file's size per load lets the report show throughput.
    state.SetBytesProcessed (state.iterations() * static_cast<int64_t> (SettingsImage::fileSize));
}
BENCHMARK (BM_LoadAndValidateSettingsFile)->Unit (benchmark::kMillisecond);

// Includes the flush to disk before the rename.
static void BM_SaveSettingsFile (benchmark::State& state)
{
    Fixture fixture;

    for (auto _ : state)
        if (! saveSettingsFile (*fixture.image, fixture.file.getFullPathName()))
            state.SkipWithError ("save failed");

    state.SetBytesProcessed (state.iterations() * static_cast<int64_t> (SettingsImage::fileSize));
}
BENCHMARK (BM_SaveSettingsFile)->Unit (benchmark::kMillisecond);

static void BM_MarkCleanAndByteSum (benchmark::State& state)
{
    Fixture fixture;

    for (auto _ : state)
    {
        markClean (*fixture.image);
        // DoNotOptimize keeps the sum from being dropped as an unused result.
        benchmark::DoNotOptimize (byteSum (*fixture.image));
    }
}
BENCHMARK (BM_MarkCleanAndByteSum)->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
