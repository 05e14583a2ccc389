#pragma once

#include "support/ComponentSearch.h"

#include <stdexcept>

// Finds a component among the descendants of a root, depth first, by its type
// and, when one is given, its component ID.
namespace ComponentTree
{
    template <typename Type>
    Type* find (juce::Component& root, const juce::String& id = {})
    {
        return ComponentSearch::descendant<Type> (root, [&] (Type& c) { return id.isEmpty() || c.getComponentID() == id; });
    }

    // The same, for a component that must be there: a test that misses it fails.
    template <typename Type>
    Type& get (juce::Component& root, const juce::String& id = {})
    {
        if (auto* found = find<Type> (root, id))
            return *found;

        throw std::runtime_error (("no such component: " + (id.isEmpty() ? juce::String ("of the type asked for") : id)).toStdString());
    }
}
