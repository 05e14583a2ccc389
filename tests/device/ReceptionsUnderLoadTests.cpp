#include "TransferTesting.h"

#include <random>

// Many receptions at once, each its own keyboard and link: the machine is
// busy, answers come late by themselves or by script. Whatever happens, a
// reception ends with exactly the keyboard's bytes or with none.

namespace
{
    struct Reception
    {
        std::unique_ptr<KeyboardRig> rig;
        bool multi = true;
        int number = 0;
        TransferOutcome outcome;

        MidiBytes expected() const    { return multi ? rig->keyboard.multi (number) : rig->keyboard.global(); }
    };

    // Every reception on a thread of its own, all at once.
    void runSideBySide (std::vector<Reception>& receptions)
    {
        std::vector<std::thread> threads;

        for (auto& r : receptions)
            threads.emplace_back ([&r] { r.outcome = r.multi ? r.rig->receiveMulti (r.number, false) : r.rig->receiveGlobal(); });

        for (auto& t : threads)
            t.join();
    }

    Reception connectedReception (LinkTimings timings, bool multi, int number)
    {
        Reception r;
        r.rig = std::make_unique<KeyboardRig>();
        r.multi = multi;
        r.number = number;
        EXPECT_TRUE (r.rig->connect (timings));
        return r;
    }

    // One to four faults at random places of a reception.
    std::vector<Fault> randomFaults (std::mt19937& random, int packets, LinkTimings::ms timeout)
    {
        using K = FaultKind;
        const auto pick = [&random] (int from, int to) { return std::uniform_int_distribution<int> (from, to) (random); };
        const auto lateBy = [&] (int fromPercent, int toPercent) { return timeout * pick (fromPercent, toPercent) / 100; };
        std::vector<Fault> faults;

        for (int n = pick (1, 4); n > 0; --n)
        {
            const int at = pick (0, packets - 1);

            switch (pick (0, 12))
            {
                case 0:  faults.push_back ({ Heard::ack, at, 1, K::noAnswer }); break;
                case 1:  faults.push_back ({ Heard::ack, at, 1, K::late, lateBy (30, 300) }); break;
                case 2:  faults.push_back ({ Heard::ack, at, 1, K::slow, lateBy (30, 200) }); break;
                case 3:  faults.push_back ({ Heard::ack, at, 1, K::answerTwice }); break;
                case 4:  faults.push_back ({ Heard::ack, at, 1, K::answerAfterNext }); break;
                case 5:  faults.push_back ({ Heard::ack, at, 1, K::packetsSwapped }); break;
                case 6:  faults.push_back (Fault::bunch (Heard::ack, at, pick (1, 3))); break;
                case 7:  faults.push_back ({ Heard::ack, at, 1, K::badChecksum }); break;
                case 8:  faults.push_back ({ Heard::ack, at, 1, K::packetTwice }); break;
                case 9:  faults.push_back ({ Heard::ack, at, 1, K::nak }); break;
                case 10: faults.push_back ({ Heard::request, 0, 1, K::late, lateBy (30, 300) }); break;
                case 11: faults.push_back ({ Heard::nak, pick (0, 2), 1, K::slow, lateBy (10, 150) }); break;
                default: faults.push_back ({ Heard::nak, pick (0, 2), 1, K::noAnswer }); break;
            }
        }

        return faults;
    }

    SimulatedKeyboard::AnswerTiming randomTiming (std::mt19937& random)
    {
        using Timing = SimulatedKeyboard::AnswerTiming;

        switch (std::uniform_int_distribution<int> (0, 2) (random))
        {
            case 0:  return {};
            case 1:  return Timing::late (std::chrono::milliseconds (std::uniform_int_distribution<int> (1, 4) (random)));
            default: break;
        }

        // A Bluetooth LE link's connection events, at a fifth of their time against a fifth of the reply time-out.
        auto timing = Timing::bluetoothLe (static_cast<uint32_t> (random()));
        timing.intervalMin /= 5;
        timing.intervalMax /= 5;
        return timing;
    }
}

// The flake once seen in the test machine: a reception among many, one of
// its answers late by itself, lost a packet and was cancelled. Half of them
// here also have one answer just past its wait by script (after the Nak).
TEST (ReceptionsSideBySide, NoneIsCancelledAndNoneWrong)
{
    constexpr int count = 200;
    std::vector<Reception> receptions;

    for (int i = 0; i < count; ++i)
    {
        receptions.push_back (connectedReception (KeyboardRig::quickTimings(), true, i % 128));

        if (i % 2 == 1)
        {
            receptions.back().rig->keyboard.addFault (Fault::postpone (Heard::ack, i % 97, 1));
        }
    }

    runSideBySide (receptions);

    int whole = 0;

    for (size_t i = 0; i < receptions.size(); ++i)
    {
        const auto& r = receptions[i];
        EXPECT_EQ (r.outcome.text, ok) << "reception " << i;
        EXPECT_THAT (r.rig->keyboard.surprises(), testing::IsEmpty()) << "reception " << i;
        whole += r.outcome.succeeded() && r.outcome.data == r.expected() ? 1 : 0;
    }

    EXPECT_EQ (whole, count);
}

// Random fault scripts and timings, with a short reply time-out so that
// many answers also come late by themselves: a reception may fail, but
// whatever it delivers is what the keyboard holds, byte for byte.
TEST (ReceptionsSideBySide, WhatIsDeliveredIsAlwaysWhatTheKeyboardSent)
{
    auto timings = KeyboardRig::quickTimings();
    timings.replyTimeout = 100ms;
    std::mt19937 random (20240611);
    std::vector<Reception> receptions;

    for (int i = 0; i < 48; ++i)
    {
        const bool multi = i % 3 != 0;
        receptions.push_back (connectedReception (timings, multi, i));

        for (const auto& fault : randomFaults (random, multi ? 98 : 2, timings.replyTimeout))
            receptions.back().rig->keyboard.addFault (fault);

        receptions.back().rig->keyboard.setAnswerTiming (randomTiming (random));
    }

    runSideBySide (receptions);

    int delivered = 0;

    for (size_t i = 0; i < receptions.size(); ++i)
    {
        const auto& r = receptions[i];
        EXPECT_EQ (r.outcome.data, r.outcome.succeeded() ? r.expected() : MidiBytes {}) << "reception " << i << ": " << r.outcome.text;
        EXPECT_THAT (r.rig->keyboard.surprises(), testing::IsEmpty()) << "reception " << i;
        delivered += r.outcome.succeeded() ? 1 : 0;
    }

    EXPECT_GT (delivered, 0);
    RecordProperty ("delivered", delivered);
}
