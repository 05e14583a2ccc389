/*
 * Runs a BlockExchange against the simulated keyboard on one thread and without time. Each message
 * the exchange sends goes straight through HandLine to the keyboard's listener. The keyboard's
 * answers come back sorted by due time and are queued. Each step then hands the exchange one
 * queued answer, or a timeout when the queue is empty.
 */
#include "ExchangeLockstep.h"

#include <algorithm>
#include <deque>

#include "device/MessageRecord.h"

void ExchangeLockstep::HandLine::deliver (MidiBytes bytes, Clock::time_point due)
{
    delivered.emplace_back (due, std::move (bytes));
}

std::vector<MidiBytes> ExchangeLockstep::HandLine::answersTo (const MidiBytes& message)
{
    if (heard != nullptr)
        heard (message);

    // stable_sort keeps answers due at the same time in the order given. For example, a due at t2
    // and then b and c due at t1 come out as b, c, a.
    std::stable_sort (delivered.begin(), delivered.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<MidiBytes> answers;

    for (auto& [due, bytes] : delivered)
        answers.push_back (std::move (bytes));

    delivered.clear();
    return answers;
}

// line is declared before simulated, so the keyboard is handed a line that already exists.
ExchangeLockstep::ExchangeLockstep() : simulated (line)
{
}

ExchangeStep ExchangeLockstep::run (BlockExchange& exchange)
{
    struct Arrival
    {
        MidiBytes bytes;
        // The number of messages sent up to and including the one this answers.
        int sentBefore;
    };

    std::deque<Arrival> waiting;
    int sent = 0;

    const auto send = [&] (const MidiBytes& message)
    {
        ++sent;

        // Every answer to the nth message sent is tagged with n.
        for (auto& answer : line.answersTo (message))
            waiting.push_back ({ std::move (answer), sent });
    };

    send (exchange.start());

    // Far more steps than any exchange with its retry limits takes.
    for (int steps = 0; steps < 100000; ++steps)
    {
        ExchangeStep step;

        if (waiting.empty())
        {
            step = exchange.onTimeout();
        }
        else
        {
            auto next = std::move (waiting.front());
            waiting.pop_front();
            const juce::MidiMessage message (next.bytes.data(), static_cast<int> (next.bytes.size()));
            step = exchange.onAnswer (captureReply (message), next.sentBefore);
        }

        if (! step.message.empty())
            send (step.message);

        if (step.finished)
            return step;
    }

    // Reached only if the step bound runs out; the result is a default ExchangeStep.
    return {};
}
