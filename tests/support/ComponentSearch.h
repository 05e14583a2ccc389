#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Finding a control inside a window or a dialog box by what it is, as a test
// that answers a box the framework built must: the box names none of its parts.
namespace ComponentSearch
{
    // The first component of that type below the parent, depth first, that is wanted; nullptr if none is.
    template <typename Type>
    Type* descendant (juce::Component& parent, const std::function<bool (Type&)>& wanted = [] (Type&) { return true; })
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
    inline juce::TextButton* buttonOf (juce::Component& parent, const juce::String& text)
    {
        return descendant<juce::TextButton> (parent, [&] (juce::TextButton& b) { return b.getButtonText() == text; });
    }
}
