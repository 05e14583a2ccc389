#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <stdexcept>

// Finding a control inside a window or a dialog box by what it is, as a test
// sees the window: a box the framework built names none of its parts, and the
// editor's window offers none of its own for tests.
namespace ComponentSearch
{
    // The first component of that type below the parent, depth first in child
    // order, that is wanted; nullptr if none is. The parent itself does not count.
    template <typename Type>
    Type* descendant (const juce::Component& parent, const std::function<bool (Type&)>& wanted = [] (Type&) { return true; })
    {
        for (auto* c : parent.getChildren())
        {
            if (auto* found = dynamic_cast<Type*> (c); found != nullptr && wanted (*found))
                return found;

            if (auto* found = descendant<Type> (*c, wanted))
                return found;
        }

        return nullptr;
    }

    // The text button below the parent that shows this text.
    inline juce::TextButton* buttonOf (const juce::Component& parent, const juce::String& text)
    {
        return descendant<juce::TextButton> (parent, [&] (juce::TextButton& b) { return b.getButtonText() == text; });
    }
}

// The first component of that type below root; nullptr when there is none.
template <typename Type>
Type* findChildOfType (const juce::Component& root)
{
    return ComponentSearch::descendant<Type> (root);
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
