// The editor in Play Mode, connected to the simulated keyboard, in its main
// window on the display:
// - idle: wakeups of every thread of the process and its CPU time over 10 s,
//   next to a bare window of the framework (one empty component) measured the
//   same way in the same process;
// - a burst of 1,000 incoming Play Mode messages handed to the link's message pump
//   on a thread of their own, as the MIDI input thread does: the time each
//   takes there, and how long after the burst the surface shows its last state.
#include <benchmark/benchmark.h>

#include "pages/EditComponent.h"
#include "pages/PlayComponent.h"
#include "support/ClosingWatch.h"
#include "QuietPlatform.h"
#include "ShellBenchmarkMain.h"
#include "shell/MainComponent.h"
#include "shell/surface/PadPositions.h"
#include "shell/app/QZ61AApplication.h"
#include "support/device/SimulatedKeyboard.h"
#include "support/SurfaceControls.h"

#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

using namespace std::chrono_literals;
using namespace SurfaceControls;

// The framework's own step of its message loop: dispatches what is pending or
// sleeps until something arrives. (Its loop with a time limit polls every
// millisecond instead, which would measure itself rather than the editor.)
namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

namespace
{
    using Clock = std::chrono::steady_clock;

    // How long each idle window is measured; a smoke run measures briefly.
    std::chrono::seconds idleTime { 10 };

    // A port that is not a "QZ61_" one, so that the link's keep-alive runs as with a real keyboard.
    const juce::String outputName { "QZ61 MIDIOUT2" };
    const juce::String inputName { "QZ61 MIDIIN2" };

    bool runLoopUntil (const std::function<bool()>& condition, std::chrono::milliseconds timeout)
    {
        const auto end = Clock::now() + timeout;

        while (! condition())
        {
            if (Clock::now() > end)
                return false;

            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }

        return true;
    }

    void runLoopFor (std::chrono::milliseconds time)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) time.count());
    }

    // The message loop as the program runs it, sleeping until an event comes.
    void runSleepingLoopFor (std::chrono::milliseconds time)
    {
        bool over = false;
        juce::Timer::callAfterDelay ((int) time.count(), [&over] { over = true; });

        while (! over)
            juce::dispatchNextMessageOnSystemQueue (false);
    }

    bool showsSplash (juce::Component& c)
    {
        for (auto* child : c.getChildren())
            if (dynamic_cast<juce::JUCESplashScreen*> (child) != nullptr || showsSplash (*child))
                return true;

        return false;
    }

    //==============================================================================
    // Voluntary context switches (a thread blocked, then woken) per thread, and the process's CPU time.
    struct Snapshot
    {
        std::map<int, std::pair<std::string, long>> threads;    // tid: name, voluntary switches
        double cpuSeconds = 0.0;

        static Snapshot take()
        {
            Snapshot s;

            for (const auto& task : std::filesystem::directory_iterator ("/proc/self/task"))
            {
                const int tid = std::atoi (task.path().filename().c_str());
                std::ifstream comm (task.path() / "comm"), status (task.path() / "status");
                std::string name, line;
                std::getline (comm, name);
                long voluntary = 0;

                while (std::getline (status, line))
                    if (line.rfind ("voluntary_ctxt_switches:", 0) == 0)
                        voluntary = std::atol (line.c_str() + 24);

                s.threads[tid] = { name, voluntary };
            }

            rusage r {};
            getrusage (RUSAGE_SELF, &r);
            s.cpuSeconds = (double) r.ru_utime.tv_sec + (double) r.ru_utime.tv_usec * 1e-6
                         + (double) r.ru_stime.tv_sec + (double) r.ru_stime.tv_usec * 1e-6;
            return s;
        }
    };

    struct Idle
    {
        double wakeupsPerSecond = 0.0;
        double cpuPercent = 0.0;
        double messageThread = 0.0, timerThread = 0.0, otherThreads = 0.0;   // wakeups per second
        std::vector<std::pair<std::string, double>> perThread;     // busiest first
    };

    Idle measureIdle (std::chrono::seconds time)
    {
        const auto before = Snapshot::take();
        const auto start = Clock::now();
        runSleepingLoopFor (time);
        const auto seconds = std::chrono::duration<double> (Clock::now() - start).count();
        const auto after = Snapshot::take();

        Idle idle;
        idle.cpuPercent = (after.cpuSeconds - before.cpuSeconds) / seconds * 100.0;
        long total = 0;

        for (const auto& [tid, thread] : after.threads)
        {
            const auto was = before.threads.find (tid);
            const long woken = thread.second - (was != before.threads.end() ? was->second.second : 0);
            total += woken;

            const double perSecond = (double) woken / seconds;

            if (tid == (int) ::getpid())
                idle.messageThread += perSecond;
            else if (thread.first == "JUCE Timer")
                idle.timerThread += perSecond;
            else
                idle.otherThreads += perSecond;

            if (woken > 0)
                idle.perThread.emplace_back (thread.first + "#" + std::to_string (tid), perSecond);
        }

        std::sort (idle.perThread.begin(), idle.perThread.end(), [] (auto& a, auto& b) { return a.second > b.second; });
        idle.wakeupsPerSecond = (double) total / seconds;
        return idle;
    }

    void report (benchmark::State& state, const std::string& prefix, const Idle& idle)
    {
        state.counters[prefix + "wakeups/s"] = idle.wakeupsPerSecond;
        state.counters[prefix + "cpu%"] = idle.cpuPercent;

        for (size_t i = 0; i < std::min<size_t> (idle.perThread.size(), 8); ++i)
            state.counters[prefix + "t" + std::to_string (i) + ":" + idle.perThread[i].first] = idle.perThread[i].second;
    }

    //==============================================================================
    // A window of the framework with one empty component.
    class BareWindow final : public juce::DocumentWindow
    {
    public:
        BareWindow() : DocumentWindow ("QZ61 bare window", juce::Colours::grey, 0, false)
        {
            setUsingNativeTitleBar (false);
            setTitleBarHeight (0);
            setContentOwned (new Empty(), true);
            addToDesktop();
            centreWithSize (getWidth(), getHeight());
            setVisible (true);
        }

    private:
        struct Empty final : juce::Component
        {
            Empty()                                 { setSize (1280, 680); }
            void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
        };
    };

    // The editor's window, connected to the simulated keyboard, in Play Mode
    // or in Edit Mode on the Zones tab of a user multi.
    // The fake ports, as the link opens them; the callback it gives for the
    // keyboard's input is its message pump.
    class PumpCatchingPorts final : public MidiPortLayer
    {
    public:
        explicit PumpCatchingPorts (std::shared_ptr<FakeMidiPorts> fake) : ports (std::move (fake)) {}

        juce::Array<juce::MidiDeviceInfo> availableInputs() override                { return ports->availableInputs(); }
        juce::Array<juce::MidiDeviceInfo> availableOutputs() override               { return ports->availableOutputs(); }
        std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override  { return ports->openOutput (identifier); }

        std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback& callback) override
        {
            pump = &callback;
            return ports->openInput (identifier, callback);
        }

        // The link's message pump once the keyboard's input is open; set on the message thread.
        std::atomic<juce::MidiInputCallback*> pump { nullptr };

    private:
        std::shared_ptr<FakeMidiPorts> ports;
    };

    struct PlayingEditor
    {
        explicit PlayingEditor (bool play = true)
        {
            ports->addInput (inputName);
            ports->addOutput (outputName);

            ShellPlatform platform;
            platform.dialogs = std::make_unique<QuietPlatform::Dialogs> (true);
            platform.opener = std::make_unique<QuietPlatform::Opener>();
            platform.ports = linkPorts;
            window = std::make_unique<QZ61AApplication::MainWindow> ("QZ61 Play Mode benchmark", std::move (platform));
            main = &window->getMainComponent();
            closing = std::make_unique<ClosingWatch>();
            closing->watch (main->setCloseAllowed);

            // The link lists the outputs in the ports' order.
            const auto outputs = ports->availableOutputs();
            bool connected = false;

            for (int i = 0; i < outputs.size(); ++i)
                if (outputs.getReference (i).name == outputName)
                    connected = main->connectDevice (i);

            ready = connected
                 && runLoopUntil ([&] { return closing->endsSeen() == 1; }, 20s);

            if (! ready)
                return;

            if (! play)
            {
                // Multi 10 chosen and its Zones tab pressed, as in the panel.
                for (auto* child : main->getChildren())
                    if (auto* edit = dynamic_cast<EditComponent*> (child))
                    {
                        edit->outlets.multiSelected (9);

                        if (auto pressZones = edit->getZonesTab().onDown)
                            pressZones();
                    }

                return;
            }

            main->ModeChange (true);
            ready = runLoopUntil ([&] { return closing->endsSeen() == 2; }, 30s) && playModeShown();
        }

        // Play Mode as the window shows it: its panel visible.
        bool playModeShown() const
        {
            for (auto* child : main->getChildren())
                if (auto* play = dynamic_cast<PlayComponent*> (child))
                    return play->isVisible();

            return false;
        }

        std::shared_ptr<FakeMidiPorts> ports = std::make_shared<FakeMidiPorts>();
        std::shared_ptr<PumpCatchingPorts> linkPorts = std::make_shared<PumpCatchingPorts> (ports);
        SimulatedKeyboard keyboard { *ports, outputName, inputName };
        // Made before the window, which goes first.
        std::unique_ptr<ClosingWatch> closing;
        std::unique_ptr<QZ61AApplication::MainWindow> window;
        MainComponent* main = nullptr;
        bool ready = false;
    };

    bool displayMissing (benchmark::State& state)
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
            return false;

        state.SkipWithError ("no display");
        return true;
    }

    void BM_IdleConnected (benchmark::State& state)
    {
        if (displayMissing (state))
            return;

        for (auto _ : state)
        {
            Idle bareIdle;

            {
                BareWindow bare;
                runLoopUntil ([&] { return ! showsSplash (bare); }, 10s);
                runLoopFor (500ms);
                bareIdle = measureIdle (idleTime);
                report (state, "bare_", bareIdle);
            }

            PlayingEditor editor (state.range (0) == 1);

            if (! editor.ready)
            {
                state.SkipWithError ("the editor did not come into its mode");
                return;
            }

            runLoopUntil ([&] { return ! showsSplash (*editor.window); }, 10s);
            runLoopFor (1s);
            const auto idle = measureIdle (idleTime);
            report (state, "editor_", idle);

            // What the editor adds to the framework's own window: its own
            // threads, and on the framework's two threads the difference.
            state.counters["own_threads_wakeups/s"] = idle.otherThreads - bareIdle.otherThreads;
            state.counters["message_thread_extra/s"] = idle.messageThread - bareIdle.messageThread;
            state.counters["timer_thread_extra/s"] = idle.timerThread - bareIdle.timerThread;
            state.counters["own_cpu%"] = idle.cpuPercent - bareIdle.cpuPercent;
            state.counters["keyboard_events"] = (double) editor.keyboard.playEvents().size();
        }
    }

    //==============================================================================
    MidiBytes message (uint8_t kind, uint8_t param, uint8_t value)
    {
        return { 0xF0, 0x07, 0x07, 0x43, 0x00, 0x10, 0x06, kind, param, value, 0xF7 };
    }

    // Keys, volume, joystick and multi changes, as a keyboard played hard sends them.
    std::vector<MessageRecord> burst (size_t count)
    {
        std::vector<MessageRecord> records;

        const auto add = [&] (MidiBytes bytes)
        {
            MessageRecord record;
            record.bytes = std::move (bytes);
            record.complete = true;
            records.push_back (std::move (record));
        };

        for (size_t i = 0; records.size() < count; ++i)
        {
            const auto n = (uint8_t) (i % 128);
            add (message (0, (uint8_t) (i % 88), 100));
            add (message (1, 31, n));
            add (message (1, 32, (uint8_t) (127 - n)));
            add (message (1, 1, n));

            if (i % 3 != 0)
                add (message (0, (uint8_t) (i % 88), 0));

            if (i % 16 == 0)
                add (message (2, (uint8_t) (20 + i % 100), 0));
        }

        records.resize (count);
        return records;
    }

    // What the surface shows once the burst has been handled.
    struct LastState
    {
        std::array<bool, 88> keys {};
        int volume = -1, x = 64, y = 64, multi = -1;

        explicit LastState (const std::vector<MessageRecord>& records)
        {
            for (const auto& r : records)
            {
                const int kind = r.bytes[7], param = r.bytes[8], value = r.bytes[9];

                if (kind == 0)           keys[(size_t) param] = value != 0;
                else if (param == 1)     volume = value * 100 / 127;
                else if (param == 31)    x = value;
                else if (param == 32)    y = value;

                if (kind == 2)           multi = param;
            }
        }

        bool shownBy (MainComponent& main) const
        {
            for (int k = 0; k < 88; ++k)
                if (pianoKeyboard (main).isHighlighted (k) != keys[(size_t) k])
                    return false;

            const auto knob = padPositionTable[x * 128 + y];
            return volumeFader (main).getValue() == (double) volume
                && positionInWindow (pitchButton (main)) == juce::Point<int> (knob.x, knob.y)
                && playPanelShows (main, multi);
        }

        // In Play Mode the Play Mode panel, which has been made by then.
        static bool playPanelShows (const MainComponent& main, int multi)
        {
            for (auto* child : main.getChildren())
                if (auto* panel = dynamic_cast<PlayComponent*> (child))
                    return panel->getCurrentMulti() == multi;

            return false;
        }
    };

    void BM_IncomingBurstOnTheSurface (benchmark::State& state)
    {
        if (displayMissing (state))
            return;

        PlayingEditor editor;

        if (! editor.ready)
        {
            state.SkipWithError ("the editor did not come into Play Mode");
            return;
        }

        const auto records = burst (1000);
        const LastState last (records);
        double inputSeconds = 0.0, shownAfter = 0.0, slowestShown = 0.0;
        int bursts = 0, notShown = 0;
        std::vector<double> perMessage;
        perMessage.reserve (records.size() * 20);

        // As the MIDI input thread hands them to the link's message pump.
        std::vector<juce::MidiMessage> messages;

        for (const auto& r : records)
            messages.emplace_back (r.bytes.data(), static_cast<int> (r.bytes.size()));

        auto& pump = *editor.linkPorts->pump.load();

        for (auto _ : state)
        {
            // Each burst starts from a surface at rest.
            for (int k = 0; k < 88; ++k)
                pianoKeyboard (*editor.main).setUpKey (k);

            runLoopFor (50ms);
            Clock::time_point burstEnd;

            std::thread input ([&]
            {
                const auto start = Clock::now();

                for (const auto& message : messages)
                {
                    const auto before = Clock::now();
                    pump.handleIncomingMidiMessage (nullptr, message);
                    perMessage.push_back (std::chrono::duration<double> (Clock::now() - before).count());
                }

                burstEnd = Clock::now();
                inputSeconds += std::chrono::duration<double> (burstEnd - start).count();
            });

            input.join();
            const bool shown = runLoopUntil ([&] { return last.shownBy (*editor.main); }, 5s);
            const auto after = std::chrono::duration<double> (Clock::now() - burstEnd).count();
            state.SetIterationTime (after);

            shownAfter += after;
            slowestShown = std::max (slowestShown, after);
            notShown += shown ? 0 : 1;
            ++bursts;
        }

        state.counters["us/message"] = inputSeconds / (bursts * (double) records.size()) * 1e6;
        std::sort (perMessage.begin(), perMessage.end());
        const auto percentile = [&] (double p) { return perMessage[(size_t) (p * (double) (perMessage.size() - 1))] * 1e6; };
        state.counters["p99_message_us"] = percentile (0.99);
        state.counters["p99.9_message_us"] = percentile (0.999);
        state.counters["slowest_message_us"] = perMessage.back() * 1e6;
        state.counters["over_100us"] = (double) (perMessage.end() - std::upper_bound (perMessage.begin(), perMessage.end(), 100e-6));
        state.counters["shown_after_ms"] = shownAfter / bursts * 1e3;
        state.counters["slowest_shown_ms"] = slowestShown * 1e3;
        state.counters["not_shown"] = notShown;
        state.counters["events_sent_back"] = (double) editor.keyboard.playEvents().size();
    }
}

// 0: Edit Mode on the Zones tab, 1: Play Mode.
BENCHMARK (BM_IdleConnected)->Arg (0)->Arg (1)->Unit (benchmark::kSecond)->Iterations (1);
BENCHMARK (BM_IncomingBurstOnTheSurface)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (20);

int main (int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (juce::String (argv[i]).startsWith ("--benchmark_min_time=")
            && juce::String (argv[i]).fromFirstOccurrenceOf ("=", false, false).getDoubleValue() < 1.0)
            idleTime = std::chrono::seconds (1);

    return runShellBenchmarks (argc, argv);
}
