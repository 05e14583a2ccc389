#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <stdexcept>

// Finds a component in the tree below a root, as a test sees the window.

// The first component of that type below root, depth first in child order;
// nullptr when there is none. The root itself does not count.
template <typename Type>
Type* findChildOfType (const juce::Component& root)
{
    for (auto* child : root.getChildren())
    {
        if (auto* found = dynamic_cast<Type*> (child))
            return found;

        if (auto* found = findChildOfType<Type> (*child))
            return found;
    }

    return nullptr;
}

// The same, for a child the test cannot go on without: a missing one throws,
// which fails the test.
template <typename Type>
Type& childOfType (const juce::Component& root)
{
    if (auto* found = findChildOfType<Type> (root))
        return *found;

    throw std::logic_error ("no such child component");
}
