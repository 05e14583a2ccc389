#pragma once

#include "device/BlockExchange.h"
#include "SimulatedKeyboard.h"

// One exchange against the simulated keyboard, without the link's threads
// and without time: every message the exchange sends reaches the keyboard at
// once, and the keyboard's answers to it arrive together, before the exchange
// takes the first of them. An exchange that finds no answer waiting has
// waited in vain. So the order in which a busy link may
// find answers (a second copy already queued when the Ack for the first goes
// out) is the order here, every time.
class ExchangeLockstep
{
public:
    ExchangeLockstep();

    SimulatedKeyboard& keyboard()    { return simulated; }

    // Runs the exchange to its end and returns its last step.
    ExchangeStep run (BlockExchange& exchange);

private:
    // The keyboard's end of a wire worked by hand.
    class HandLine final : public KeyboardLine
    {
    public:
        void listen (Listener listener) override    { heard = std::move (listener); }
        void stopListening() override               { heard = nullptr; }
        void deliver (MidiBytes bytes, Clock::time_point due) override;

        // The keyboard's answers to one message, in the order they fall due.
        std::vector<MidiBytes> answersTo (const MidiBytes& message);

    private:
        Listener heard;
        std::vector<std::pair<Clock::time_point, MidiBytes>> delivered;
    };

    HandLine line;
    SimulatedKeyboard simulated;
};
