#pragma once

#include <condition_variable>
#include <mutex>

#include <juce_core/juce_core.h>

// Counts the link's calls under way on any thread, so that the link's end
// can wait for the last of them to return.
class ActiveCalls
{
public:
    // One call, counted for its lifetime.
    class Scope
    {
    public:
        explicit Scope (ActiveCalls& calls);
        ~Scope();

    private:
        ActiveCalls& calls;
        JUCE_DECLARE_NON_COPYABLE (Scope)
    };

    void waitUntilNone();

private:
    std::mutex lock;
    std::condition_variable ended;
    int count = 0;
};
