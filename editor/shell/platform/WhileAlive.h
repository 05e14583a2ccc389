#pragma once

#include <juce_core/juce_core.h>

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
