// "Send All Multis" and "Receive All Multis" as the Device menu starts them,
// through the main component, the link and the simulated keyboard answering
// at once, in the main window when there is a display. Besides the time of
// the whole bank it measures the longest gap between two callbacks of a
// 1 ms timer on the message thread while the transfer runs, and apart from
// it how long the start took (it writes the working copy).
#include <benchmark/benchmark.h>

#include "resources/EmbeddedResources.h"
#include "QuietPlatform.h"
#include "ShellBenchmarkMain.h"
#include "shell/MainComponent.h"
#include "shell/overlay/MyWindow.h"
#include "shell/app/QZ61AApplication.h"
#include "store/SettingsFiles.h"
#include "support/device/SimulatedKeyboard.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace
{
    using Clock = std::chrono::steady_clock;

    // The longest time between two of its callbacks.
    class GapWatch final : private juce::Timer
    {
    public:
        GapWatch()              { startTimer (1); }
        ~GapWatch() override    { stopTimer(); }

        void restart()          { last = Clock::now(); longest = {}; }
        double longestMs() const { return std::chrono::duration<double, std::milli> (longest).count(); }

    private:
        void timerCallback() override
        {
            const auto now = Clock::now();
            longest = std::max (longest, now - last);
            last = now;
        }

        Clock::time_point last = Clock::now();
        Clock::duration longest {};
    };

    struct Editor
    {
        Editor()
        {
            ports->addInput ("QZ61_Editor IN");
            ports->addOutput ("QZ61_Editor OUT");

            // The keyboard holds whole multis, so that every received one is stored.
            auto image = std::make_unique<SettingsImage>();
            loadBuiltInImage (*image, BinaryData::Global_Multi_bin, static_cast<size_t> (BinaryData::Global_Multi_binSize));

            for (int i = 0; i < MultiBank::capacity; ++i)
            {
                const auto* bytes = multiBytes (&image->bank.multis[i]);
                keyboard.setMulti (i, MidiBytes (bytes, bytes + MultiBlock::size));
            }

            ShellPlatform platform;
            platform.dialogs = std::make_unique<QuietPlatform::Dialogs> (false);
            platform.opener = std::make_unique<QuietPlatform::Opener>();
            platform.ports = ports;
            platform.linkTimings.connectSettle = std::chrono::milliseconds (0);

            if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
            {
                window = std::make_unique<QZ61AApplication::MainWindow> ("QZ61 transfer benchmark", std::move (platform));
                main = &window->getMainComponent();
            }
            else
            {
                ownMain = std::make_unique<MainComponent> (std::move (platform));
                main = ownMain.get();
            }

            auto& device = main->getDevice();

            for (int i = 0; i < device.outputCount(); ++i)
                if (device.portEntry (i, false)->portInfo.name == "QZ61_Editor OUT")
                    connected = main->connectDevice (i);

            // The connection first brings the keyboard into Edit Mode; the
            // transfers are measured after that.
            const auto end = Clock::now() + std::chrono::seconds (20);

            while (connected && (main->getModeChangesEnded() < 1 || main->isModeChangeRunning()) && Clock::now() < end)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }

        ~Editor()
        {
            window.reset();
            ownMain.reset();
        }

        std::shared_ptr<FakeMidiPorts> ports = std::make_shared<FakeMidiPorts>();
        SimulatedKeyboard keyboard { *ports, "QZ61_Editor OUT", "QZ61_Editor IN" };
        std::unique_ptr<QZ61AApplication::MainWindow> window;
        std::unique_ptr<MainComponent> ownMain;
        MainComponent* main = nullptr;
        bool connected = false;
    };

    void runBank (benchmark::State& state, bool sending)
    {
        Editor editor;

        if (! editor.connected)
        {
            state.SkipWithError ("the link did not connect");
            return;
        }

        GapWatch gaps;
        double longestGap = 0.0, seconds = 0.0, startCall = 0.0;
        int banks = 0, failed = 0;

        for (auto _ : state)
        {
            const auto start = Clock::now();

            if (sending)
                editor.main->pushData (false, MultiBank::capacity);
            else
                editor.main->popData (false, MultiBank::capacity);

            // The start itself writes the working copy; the transfer runs from here.
            startCall = std::max (startCall, std::chrono::duration<double, std::milli> (Clock::now() - start).count());
            gaps.restart();

            while (editor.main->isTransferRunning())
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

            const auto elapsed = std::chrono::duration<double> (Clock::now() - start).count();
            state.SetIterationTime (elapsed);
            seconds += elapsed;
            longestGap = std::max (longestGap, gaps.longestMs());
            ++banks;

            auto* overlay = editor.main->getOverlay();
            const auto* box = overlay != nullptr ? overlay->getContent() : nullptr;

            if (box == nullptr || ! box->getMessage().contains ("completed"))
                ++failed;
        }

        // Each multi draws 100 answers: request, header and 98 packages sent, or request and 99 acknowledgements.
        const auto answers = static_cast<double> (banks) * MultiBank::capacity * 100.0;
        state.counters["us/answer"] = seconds / answers * 1e6;
        state.counters["longest_gap_ms"] = longestGap;
        state.counters["failed"] = failed;
        state.counters["start_ms"] = startCall;
    }

    void BM_SendAllMultisFromTheMenu (benchmark::State& state)       { runBank (state, true); }
    void BM_ReceiveAllMultisFromTheMenu (benchmark::State& state)    { runBank (state, false); }
}

BENCHMARK (BM_SendAllMultisFromTheMenu)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (3);
BENCHMARK (BM_ReceiveAllMultisFromTheMenu)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (3);

int main (int argc, char** argv)
{
    return runShellBenchmarks (argc, argv);
}
