#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <stdexcept>

// Finds a component among the descendants of a root, depth first, by its type
// and, when one is given, its component ID.
namespace ComponentTree
{
    template <typename Type>
    Type* find (juce::Component& root, const juce::String& id = {})
    {
        for (auto* child : root.getChildren())
        {
            if (auto* found = dynamic_cast<Type*> (child); found != nullptr && (id.isEmpty() || child->getComponentID() == id))
                return found;

            if (auto* below = find<Type> (*child, id))
                return below;
        }

        return nullptr;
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
