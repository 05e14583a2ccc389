#pragma once

#include <juce_events/juce_events.h>

#include <utility>

// The continuation of an answer that comes later, from a dialog or a posted
// message: runs work with the object and the answer, unless the object has
// gone by then. The object declares itself weak-referenceable
// (JUCE_DECLARE_WEAK_REFERENCEABLE). Message thread only.
template <typename Object, typename Work>
auto whileAlive (Object& object, Work work)
{
    return [alive = juce::WeakReference<Object> (&object), work = std::move (work)] (auto&&... answer)
    {
        if (auto* still = alive.get())
            work (*still, std::forward<decltype (answer)> (answer)...);
    };
}

// Runs work with the object on the message thread, unless the object has
// gone by then. Any thread: the weak reference is made on the message thread
// and only copied here.
template <typename Object, typename Work>
void postWhileAlive (const juce::WeakReference<Object>& alive, Work work)
{
    juce::MessageManager::callAsync ([alive, work = std::move (work)]
    {
        if (auto* still = alive.get())
            work (*still);
    });
}
