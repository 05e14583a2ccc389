#pragma once

// Whole banks through a real port layer beside the same banks through the
// fake one, in one run: the time per answered message and the longest gap of
// the message thread, for each, and their ratios. The caller sets up the
// keyboard behind the real ports first.
#include <benchmark/benchmark.h>

#include "BankEditor.h"
#include "device/JuceMidiPortLayer.h"
#include "support/device/FakeMidiPorts.h"

#include <string>

namespace BankBenchmark
{
    struct Measured
    {
        double seconds = 0, longestGapMs = 0;
        int banks = 0, failed = 0;

        void add (const Editor::Bank& bank)
        {
            seconds += bank.seconds;
            longestGapMs = std::max (longestGapMs, bank.longestGapMs);
            ++banks;
            failed += bank.completed ? 0 : 1;
        }

        double usPerAnswer() const    { return seconds / (banks * answersPerBank()) * 1e6; }
    };

    // realName prefixes the real ports' counters ("seq", "usb").
    inline void runBanksBesideFake (benchmark::State& state, bool sending, const std::string& realName)
    {
        auto fakePorts = std::make_shared<FakeMidiPorts>();
        fakePorts->addInput ("QZ61 MIDI 1");
        fakePorts->addOutput ("QZ61 MIDI 1");
        SimulatedKeyboard fakeKeyboard (*fakePorts, "QZ61 MIDI 1", "QZ61 MIDI 1");
        holdBuiltInMultis (fakeKeyboard);

        Editor throughFake (fakePorts, "QZ61 MIDI 1");
        Editor throughReal (std::make_shared<JuceMidiPortLayer>(), "QZ61 MIDI 1");

        if (! throughFake.connected || ! throughReal.connected)
        {
            state.SkipWithError ("the link did not connect");
            return;
        }

        Measured fake, real;

        for (auto _ : state)
        {
            const auto one = throughFake.runBank (sending);
            const auto other = throughReal.runBank (sending);
            state.SetIterationTime (other.seconds);
            fake.add (one);
            real.add (other);
        }

        state.counters["fake_us/answer"] = fake.usPerAnswer();
        state.counters[realName + "_us/answer"] = real.usPerAnswer();
        state.counters["answer_ratio"] = real.usPerAnswer() / fake.usPerAnswer();
        state.counters["fake_gap_ms"] = fake.longestGapMs;
        state.counters[realName + "_gap_ms"] = real.longestGapMs;
        state.counters["gap_ratio"] = fake.longestGapMs > 0 ? real.longestGapMs / fake.longestGapMs : 0.0;
        state.counters["failed"] = fake.failed + real.failed;
    }
}
