// What showing another zone costs zone pages 2 and 3: re-binding every
// group's entry and handling the change notifications that binding posts.
#include <benchmark/benchmark.h>

#include "BenchmarkMain.h"

#include "pages/Page2Content.h"
#include "pages/Page3Content.h"
#include "resources/EmbeddedResources.h"
#include "store/SettingsFiles.h"

#include <memory>

namespace
{
    // Runs the message loop until everything posted so far has been handled.
    void handlePostedMessages()
    {
        // Messages are handled in the order they were posted, so once the flag flips everything
        // posted earlier has been handled; the wait has no time limit.
        bool handled = false;
        juce::MessageManager::callAsync ([&handled] { handled = true; });

        while (! handled)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
    }

    struct Fixture
    {
        Fixture()
        {
            loadBuiltInImage (*image, BinaryData::Global_Multi_bin, static_cast<size_t> (BinaryData::Global_Multi_binSize));
            page2.setBounds (0, 0, 1120, 310);
            page3.setBounds (0, 0, 1120, 310);
        }

        // All zones come from multi 8 of the built-in image; index must be below
        // MultiBlock::zoneCount.
        uint8_t* zone (int index)      { return multiAt (image->bank, 8)->zones[index].bytes; }

        std::unique_ptr<SettingsImage> image = std::make_unique<SettingsImage>();
        Page2Content page2;
        Page3Content page3;
    };
}

static void BM_RebindZonePages2And3ToAnotherZone (benchmark::State& state)
{
    Fixture fixture;
    int next = 0;

    for (auto _ : state)
    {
        auto* zone = fixture.zone (next);
        // The zones are cycled, so each iteration binds a different zone than the previous one
        // whenever there is more than one zone.
        next = (next + 1) % MultiBlock::zoneCount;

        fixture.page2.setZoneData (zone);
        fixture.page3.setZoneData (zone);
        handlePostedMessages();
    }
}
BENCHMARK (BM_RebindZonePages2And3ToAnotherZone)->Unit (benchmark::kMicrosecond);

static void BM_BrowseOneEntry (benchmark::State& state)
{
    Fixture fixture;
    // Binding to zone 0 and its notifications happen before timing, so the loop measures only the
    // change of selection.
    fixture.page3.setZoneData (fixture.zone (0));
    handlePostedMessages();
    int entry = 0;

    for (auto _ : state)
    {
        // Entries run 1 to 8, then 0, so the first iteration already selects a new one.
        entry = (entry + 1) % 9;
        fixture.page3.selectControl (Page3Content::knobs, entry);
        handlePostedMessages();
    }
}
BENCHMARK (BM_BrowseOneEntry)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    return runBenchmarksWithFramework (argc, argv);
}
