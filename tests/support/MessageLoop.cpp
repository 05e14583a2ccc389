#include "support/MessageLoop.h"

#include "shell/platform/XEventQueueWatch.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace
{
    // A slice of the loop. The tests' own windows have no watch of X events
    // that Xlib holds, as the program's window has: the pump hands them to
    // the framework instead.
    void runSlice (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
        XEventQueueWatch::handleQueuedEvents();
    }
}

bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return condition();

        runSlice (5);
    }

    return true;
}

bool deliverPostedMessages (int timeoutMs)
{
    auto delivered = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([delivered] { *delivered = true; });
    return pumpMessagesUntil ([delivered] { return *delivered; }, timeoutMs);
}

void pumpMessages (int milliseconds)
{
    runSlice (milliseconds);
}
