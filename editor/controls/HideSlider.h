#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The invisible rotary slider on top of a knob that takes the mouse. Locked,
// a press only reports the current value, and drags and releases are ignored
// (the framework slider would otherwise go on with its last unlocked drag).
class HideSlider : public juce::Slider
{
public:
    HideSlider() = default;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    // In transparent colours it would draw nothing that shows: it draws nothing.
    void paint (juce::Graphics& g) override;

    int id = 0;
    bool locked = true;
    std::function<void (int identifier, int value)> onValue;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HideSlider)
};
