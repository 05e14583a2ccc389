#pragma once

#include <juce_events/juce_events.h>

#include <chrono>
#include <functional>

// Shut-down of the transfer pool's job: asks it to end, asking again while
// it runs (a transfer that starts meanwhile clears the link's cancel), for at
// most the bound; a job still running then is ended by breaking the link,
// and has ended when this returns.
void endJobsWithin (juce::ThreadPool& pool, std::chrono::milliseconds bound,
                    const std::function<void()>& askToEnd, const std::function<void()>& breakLink);
