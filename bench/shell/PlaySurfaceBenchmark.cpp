// The Play Mode surface's message paths: reading a burst of incoming
// messages, and the event sender idle and under a control that never stops.
#include <benchmark/benchmark.h>

#include "shell/surface/IncomingPlayEvent.h"
#include "shell/surface/PlayEventSender.h"

#include <sys/resource.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace
{
    // Builds an 11-byte system exclusive message whose bytes 7, 8 and 9 carry kind, param and
    // value, ended by 0xF7.
    MidiBytes message (uint8_t kind, uint8_t param, uint8_t value)
    {
        return { 0xF0, 0x07, 0x07, 0x43, 0x00, 0x10, 0x06, kind, param, value, 0xF7 };
    }

    // Keys, volume, joystick and multi changes, as a keyboard played hard sends them.
    std::vector<MidiBytes> burst (size_t count)
    {
        std::vector<MidiBytes> messages;

        // Each round adds five messages: key i % 88 down at 100, params 31 and 32 at n and 127 −
        // n, param 1 at n, and the key released. When i is a multiple of 16, a sixth kind-2
        // message with param n is added.
        for (size_t i = 0; messages.size() < count; ++i)
        {
            const auto n = (uint8_t) (i % 128);
            messages.push_back (message (0, (uint8_t) (i % 88), 100));
            messages.push_back (message (1, 31, n));
            messages.push_back (message (1, 32, (uint8_t) (127 - n)));
            messages.push_back (message (1, 1, n));
            messages.push_back (message (0, (uint8_t) (i % 88), 0));
            if (i % 16 == 0)
                messages.push_back (message (2, n, 0));
        }

        // Rounds overshoot, so the surplus is cut. For 1,000, rounds 0–191 give 972 messages, 192
        // gives 978, and 197 reaches 1,003, so three are dropped.
        messages.resize (count);
        return messages;
    }

    struct Usage
    {
        double cpuSeconds = 0.0;
        long switches = 0;

        // who selects the process (RUSAGE_SELF) or the calling thread (RUSAGE_THREAD). Switches
        // count both voluntary and involuntary context switches.
        static Usage of (int who)
        {
            rusage r {};
            getrusage (who, &r);
            return { (double) r.ru_utime.tv_sec + (double) r.ru_utime.tv_usec * 1e-6
                         + (double) r.ru_stime.tv_sec + (double) r.ru_stime.tv_usec * 1e-6,
                     r.ru_nvcsw + r.ru_nivcsw };
        }

        // Subtracting two readings isolates an interval, and subtracting one interval from another
        // removes a thread's share from the process.
        Usage operator- (const Usage& o) const   { return { cpuSeconds - o.cpuSeconds, switches - o.switches }; }
    };
}

static void BM_IncomingBurst (benchmark::State& state)
{
    const auto messages = burst (1000);
    // The joystick position is carried between messages and updated only by pitchX and pitchY
    // events, so each read sees the last position as in a live stream.
    IncomingPlayEvent::Joystick joystick;

    for (auto _ : state)
    {
        for (const auto& m : messages)
        {
            const auto event = readPlayModeData (m, joystick);
            if (event.kind == IncomingPlayEvent::Kind::pitchX || event.kind == IncomingPlayEvent::Kind::pitchY)
                joystick = event.joystick;
            benchmark::DoNotOptimize (event);
        }
    }

    // With the iteration-invariant rate inverted, the counter becomes seconds per message:
    // iteration time divided by the 1,000 messages.
    state.counters["per_message"] = benchmark::Counter ((double) messages.size(),
                                                        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_IncomingBurst)->Unit (benchmark::kMicrosecond);

// Play Mode, connected, nothing moving: the sender's wakeups and CPU time in
// all threads but the benchmark's own, which only sleeps.
static void BM_SenderIdle (benchmark::State& state)
{
    std::atomic<long> sent { 0 };
    const auto seconds = (double) state.range (0);

    for (auto _ : state)
    {
        const auto processBefore = Usage::of (RUSAGE_SELF);
        // This thread only sleeps, yet its usage is taken so it can be subtracted from the process
        // total.
        const auto selfBefore = Usage::of (RUSAGE_THREAD);

        {
            // The sender's callback only counts events, and both conditions always answer true.
            PlayEventSender sender ([&] (int, int, int) { ++sent; }, [] { return true; }, [] { return true; });
            sender.start();
            std::this_thread::sleep_for (std::chrono::duration<double> (seconds));
            sender.stop();
        }

        // The process delta minus this thread's delta leaves the sender's threads and any others
        // in the process.
        const auto others = (Usage::of (RUSAGE_SELF) - processBefore) - (Usage::of (RUSAGE_THREAD) - selfBefore);
        state.counters["wakeups_per_s"] = (double) others.switches / seconds;
        state.counters["cpu_percent"] = others.cpuSeconds / seconds * 100.0;
    }

    state.counters["events_sent"] = (double) sent.load();
}
BENCHMARK (BM_SenderIdle)->Arg (10)->Iterations (1)->Unit (benchmark::kSecond)->UseRealTime();

// A knob and the pad moved every millisecond from another thread: events per
// second on each channel, and the sender's own wakeups and CPU time.
static void BM_SenderMoving (benchmark::State& state)
{
    const auto seconds = (double) state.range (0);
    // Index 1 counts param 31, index 2 counts param 32, and index 0 counts every other param, here
    // control 13.
    std::array<std::atomic<long>, 3> perChannel {};

    for (auto _ : state)
    {
        const auto processBefore = Usage::of (RUSAGE_SELF);
        const auto selfBefore = Usage::of (RUSAGE_THREAD);
        // Written by the mover thread just before it ends and read only after join, so no lock is
        // needed.
        Usage mover;

        {
            PlayEventSender sender ([&] (int, int param, int)
                                    { ++perChannel[param == 31 ? 1u : param == 32 ? 2u : 0u]; },
                                    [] { return true; }, [] { return true; });
            sender.start();

            std::atomic<bool> moving { true };
            std::thread moverThread ([&]
            {
                const auto before = Usage::of (RUSAGE_THREAD);
                for (int n = 0; moving; ++n)
                {
                    sender.controlChanged (13, n % 128);
                    sender.pitchXChanged (n % 128);
                    // pitchY advances every second step, so it changes half as often as pitchX.
                    sender.pitchYChanged ((n / 2) % 128);
                    std::this_thread::sleep_for (1ms);
                }
                mover = Usage::of (RUSAGE_THREAD) - before;
            });

            std::this_thread::sleep_for (std::chrono::duration<double> (seconds));
            moving = false;
            moverThread.join();
            sender.stop();
        }

        // Removing the benchmark thread and the mover leaves the sender's own wakeups and CPU
        // time.
        const auto senderOnly = (Usage::of (RUSAGE_SELF) - processBefore) - (Usage::of (RUSAGE_THREAD) - selfBefore) - mover;
        state.counters["sender_wakeups_per_s"] = (double) senderOnly.switches / seconds;
        state.counters["sender_cpu_percent"] = senderOnly.cpuSeconds / seconds * 100.0;
    }

    // Each benchmark runs a single iteration, so these totals cover exactly one run of the given
    // seconds.
    state.counters["control_per_s"] = (double) perChannel[0].load() / seconds;
    state.counters["pitchX_per_s"] = (double) perChannel[1].load() / seconds;
    state.counters["pitchY_per_s"] = (double) perChannel[2].load() / seconds;
}
BENCHMARK (BM_SenderMoving)->Arg (5)->Iterations (1)->Unit (benchmark::kSecond)->UseRealTime();

BENCHMARK_MAIN();
