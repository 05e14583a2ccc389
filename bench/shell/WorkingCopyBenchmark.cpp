// The working copy following the edits: what a look costs the message thread,
// with and without a change to hand over, what a write costs on its own
// thread, and how long after a change the working copy holds it on disk with
// the editor's own interval between looks.
#include <benchmark/benchmark.h>

#include "ShellBenchmarkMain.h"
#include "resources/EmbeddedResources.h"
#include "shell/ShellTimings.h"
#include "shell/files/SettingsEdits.h"
#include "shell/files/WorkingCopyKeeper.h"
#include "store/DataFolder.h"
#include "store/SettingsFiles.h"
#include "store/WorkingCopy.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace
{
    // The editor's two images and its keeper, writing into the data folder as the editor does.
    struct Editor
    {
        explicit Editor (int checkMs = ShellTimings {}.workingCopyCheckMs)
            : keeper (*current, [this] (const SettingsImage& image, bool unsaved)
              {
                  if (auto folder = DataFolder::ensureExists (dataFolder); folder.failed())
                      return folder;

                  return copy.save (image, unsaved);
              }, checkMs)
        {
            loadBuiltInImage (*current, BinaryData::Global_Multi_bin, static_cast<size_t> (BinaryData::Global_Multi_binSize));
            *clean = *current;
            keeper.outlets.holdsUnsavedEdits = [this] { return settingsDiffer (*current, *clean); };
            keeper.follow();
        }

        // The byte of the working copy on disk where the edits go; -1 while it cannot be read.
        int byteOnDisk() const
        {
            const int fd = ::open (copy.file().getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);

            if (fd < 0)
                return -1;

            uint8_t byte = 0;
            const auto n = ::pread (fd, &byte, 1, static_cast<off_t> (editedOffset));
            ::close (fd);
            return n == 1 ? byte : -1;
        }

        // Late in the image, so that every comparison runs the whole length.
        uint8_t& edited()   { return current->bank.multis[127].zones[3].bytes[600]; }

        static constexpr size_t editedOffset = GlobalBlock::size + 127 * MultiBlock::size + MultiBlock::firstZone
                                             + 3 * ZoneBlock::size + 600;

        std::unique_ptr<SettingsImage> current = std::make_unique<SettingsImage>();
        std::unique_ptr<SettingsImage> clean = std::make_unique<SettingsImage>();
        juce::File dataFolder = DataFolder::location();
        WorkingCopy copy { DataFolder::workingCopy() };
        WorkingCopyKeeper keeper;
    };
}

// Every look while nothing changes: the idle cost, once a second in the editor.
static void BM_LookWithoutAChange (benchmark::State& state)
{
    Editor editor;

    for (auto _ : state)
        benchmark::DoNotOptimize (editor.keeper.lookNow());

    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (sizeof (SettingsImage)));
}
BENCHMARK (BM_LookWithoutAChange)->Unit (benchmark::kMicrosecond);

// A look after an edit: compared, asked whether the edits are in a settings
// file, copied to the writer. What one write costs the message thread; the
// disk is the writer's.
static void BM_LookThatHandsAChangeToTheWriter (benchmark::State& state)
{
    Editor editor;

    for (auto _ : state)
    {
        ++editor.edited();
        benchmark::DoNotOptimize (editor.keeper.lookNow());
    }
}
BENCHMARK (BM_LookThatHandsAChangeToTheWriter)->Unit (benchmark::kMicrosecond);

// One write on the writer's thread: the marker, the temporary file synced,
// renamed over the working copy, the folder synced.
static void BM_WriteOnTheWritersThread (benchmark::State& state)
{
    Editor editor;

    for (auto _ : state)
    {
        ++editor.edited();

        if (! editor.keeper.writeNow (true))
            state.SkipWithError ("the working copy could not be written");
    }
}
BENCHMARK (BM_WriteOnTheWritersThread)->Unit (benchmark::kMillisecond);

// From a change to the working copy on disk, with the editor's interval and
// its message loop: the change falls at a different moment of the interval
// each time.
static void BM_ChangeToDisk (benchmark::State& state)
{
    Editor editor;
    auto* messages = juce::MessageManager::getInstance();
    std::vector<double> seconds;
    int round = 0;

    const auto runLoopFor = [&] (int ms) { messages->runDispatchLoopUntil (ms); };

    for (auto _ : state)
    {
        // Somewhere in the interval.
        runLoopFor ((round++ * 379) % ShellTimings {}.workingCopyCheckMs);

        const auto value = static_cast<uint8_t> (editor.edited() + 1);
        const auto changed = std::chrono::steady_clock::now();
        editor.edited() = value;

        while (editor.byteOnDisk() != value)
            runLoopFor (1);

        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - changed;
        state.SetIterationTime (took.count());
        seconds.push_back (took.count());
    }

    if (! seconds.empty())
        state.counters["longest_ms"] = *std::max_element (seconds.begin(), seconds.end()) * 1000.0;
}
BENCHMARK (BM_ChangeToDisk)->UseManualTime()->Iterations (12)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    return runShellBenchmarks (argc, argv);
}
