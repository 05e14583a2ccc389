#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// One call, a delay after it was asked for, on the message thread. A new
// request replaces one still waiting; nothing is called once this has gone.
class DelayedCall : private juce::Timer
{
public:
    DelayedCall() = default;
    ~DelayedCall() override   { stopTimer(); }

    void callAfter (int milliseconds, std::function<void()> call)
    {
        pending = std::move (call);
        startTimer (juce::jmax (1, milliseconds));
    }

private:
    void timerCallback() override
    {
        stopTimer();

        if (auto call = std::exchange (pending, nullptr))
            call();
    }

    std::function<void()> pending;

    JUCE_DECLARE_NON_COPYABLE (DelayedCall)
};
