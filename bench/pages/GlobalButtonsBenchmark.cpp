// What showing another multi costs the Global and Buttons pages: re-binding
// every control and delivering the change notifications that binding posts.
#include <benchmark/benchmark.h>

#include "BenchmarkMain.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "pages/ButtonContent.h"
#include "pages/GlobalContent.h"
#include "resources/EmbeddedResources.h"
#include "store/SettingsFiles.h"

#include <memory>

namespace
{
    // Runs the message loop until everything posted before has been
    // delivered. Each round dispatches what is pending and waits for nothing
    // more, as the editor's own loop does while messages are queued.
    bool deliverPosted()
    {
        auto delivered = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([delivered] { *delivered = true; });

        for (int round = 0; round < 100000 && ! *delivered; ++round)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (0);

        return *delivered;
    }

    void BM_BindBothPagesToAnotherMulti (benchmark::State& state)
    {
        auto image = std::make_unique<SettingsImage>();
        loadBuiltInImage (*image, BinaryData::Global_Multi_bin, static_cast<size_t> (BinaryData::Global_Multi_binSize));

        // One multi of each kind of parameter on "P1".
        for (int m = 0; m < MultiBank::capacity; ++m)
            multiBytes (multiAt (image->bank, m))[MultiBlock::buttons] = static_cast<uint8_t> (m % 3 == 0 ? 0 : m % 3 == 1 ? 7 : 8);

        GlobalContent global;
        ButtonContent buttons;
        global.setBounds (160, 60, 1120, 310);
        buttons.setBounds (160, 60, 1120, 310);
        int multi = 0;

        for (auto _ : state)
        {
            multi = (multi + 1) % MultiBank::capacity;
            buttons.setMultiData (multiAt (image->bank, multi));
            buttons.updateContent();
            global.setGlobalData (&image->global);

            if (! deliverPosted())
                state.SkipWithError ("notifications not delivered");
        }
    }
}

BENCHMARK (BM_BindBothPagesToAnotherMulti)->Unit (benchmark::kMicrosecond)->UseRealTime();

int main (int argc, char** argv)
{
    return runBenchmarksWithFramework (argc, argv);
}
