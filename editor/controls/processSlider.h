#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The red value ring of a knob: a rotary slider that only shows its value.
class processSlider : public juce::Slider
{
public:
    processSlider();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (processSlider)
};
