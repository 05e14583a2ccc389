// What showing another zone costs on zone pages 1 and 4 and on the whole zone
// editor: re-binding every control, with the asynchronous change
// notifications that follow delivered.
#include <benchmark/benchmark.h>

#include "BenchmarkMain.h"

#include "pages/Page1Content.h"
#include "pages/Page4Content.h"
#include "pages/ZoneContent.h"
#include "resources/EmbeddedResources.h"
#include "store/SettingsFiles.h"

#include <memory>

namespace
{
    std::unique_ptr<SettingsImage> builtIn()
    {
        auto image = std::make_unique<SettingsImage>();
        loadBuiltInImage (*image, BinaryData::Global_Multi_bin, static_cast<size_t> (BinaryData::Global_Multi_binSize));
        return image;
    }

    // Runs the message loop until everything posted before has been delivered.
    bool deliverPosted()
    {
        auto delivered = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([delivered] { *delivered = true; });
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + 5000.0;

        while (! *delivered)
        {
            if (juce::Time::getMillisecondCounterHiRes() > deadline)
                return false;

            juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
        }

        return true;
    }

    // Two zones that differ in every value the pages show, the key shown in chord mode in one.
    struct Zones
    {
        Zones()
        {
            first = multiAt (image->bank, 8)->zones[0].bytes;
            second = multiAt (image->bank, 9)->zones[2].bytes;
            second[22] = 10;
            second[23] = 70;
            second[24] = 20;
            second[25] = 100;
            second[27] = 5;
            second[34] = 70;
            second[ZoneBlock::keyModes] = 1;
            second[ZoneBlock::keyTable + 6] = 72;
        }

        uint8_t* at (int64_t iteration) const    { return iteration % 2 == 0 ? first : second; }

        std::unique_ptr<SettingsImage> image = builtIn();
        uint8_t* first = nullptr;
        uint8_t* second = nullptr;
    };

    template <typename Page>
    void prepare (Page& page)
    {
        page.setSize (1120, 310);
        page.setVisible (true);
    }

    void rebind (benchmark::State& state, bool withPage1, bool withPage4)
    {
        Zones zones;
        Page1Content page1;
        Page4Content page4;
        prepare (page1);
        prepare (page4);
        int64_t iteration = 0;

        for (auto _ : state)
        {
            auto* zone = zones.at (iteration++);

            if (withPage1)
                page1.setZoneData (zone);

            if (withPage4)
                page4.setZoneData (zone);

            // The mode box's change follows the key box's: two rounds.
            if (! deliverPosted() || ! deliverPosted())
                state.SkipWithError ("notifications not delivered");
        }
    }
}

// The whole zone editor re-bound to another zone: updatePages of all four pages.
static void BM_RebindZoneEditor (benchmark::State& state)
{
    Zones zones;
    ZoneContent editor;
    editor.setBounds (160, 60, 1120, 310);
    editor.setVisible (true);
    editor.setMultiData (multiAt (zones.image->bank, 9));
    deliverPosted();
    int64_t iteration = 0;

    for (auto _ : state)
    {
        editor.setCurrentZone (iteration++ % 2 == 0 ? 2 : 0);
        editor.updatePages();

        if (! deliverPosted() || ! deliverPosted())
            state.SkipWithError ("notifications not delivered");
    }
}

static void BM_RebindPage1 (benchmark::State& state)           { rebind (state, true, false); }
static void BM_RebindPage4 (benchmark::State& state)           { rebind (state, false, true); }
static void BM_RebindPages1And4 (benchmark::State& state)      { rebind (state, true, true); }

BENCHMARK (BM_RebindPage1)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_RebindPage4)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_RebindPages1And4)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_RebindZoneEditor)->Unit (benchmark::kMicrosecond)->UseRealTime();

int main (int argc, char** argv)
{
    return runBenchmarksWithFramework (argc, argv);
}
