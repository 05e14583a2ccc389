#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Draws a knob's value ring: the background arc, the red value arc and the
// dot at its end, each in the slider's own colours but the value arc.
class RotarySliderStyle : public juce::LookAndFeel_V4
{
public:
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                           float startAngle, float endAngle, juce::Slider& slider) override;
};
