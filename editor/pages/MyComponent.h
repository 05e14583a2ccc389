#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The base of the panels and pages: a click on their empty background takes
// the keyboard focus from every field, which commits a field being edited.
class MyComponent : public juce::Component
{
public:
    void mouseDown (const juce::MouseEvent& e) override;
};
