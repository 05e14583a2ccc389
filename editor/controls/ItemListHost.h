#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Marks a component that can carry a combo box's drop-down list as an
// always-on-top child, so that the list reaches over neighbouring controls.
// The main component and the connect dialog derive from it.
class ItemListHost
{
public:
    // The outermost host among the ancestors of the component, else nullptr.
    // The outermost one gives the list the most room: inside the main
    // window that is the main component, also for a box in the connect dialog.
    static juce::Component* findFor (const juce::Component& component);

protected:
    ItemListHost() = default;
    virtual ~ItemListHost() = default;
};
