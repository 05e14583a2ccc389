/*
 * Sets up a rotary slider with no text box, a range of 0 to 100 and angles from 1.25π to 2.75π.
 * Only its fill colour is visible, so it draws just its value.
 */
#include "controls/processSlider.h"

#include "controls/Palette.h"

processSlider::processSlider()
{
    setSliderStyle (juce::Slider::Rotary);
    setRotaryParameters (1.25f * juce::MathConstants<float>::pi, 2.75f * juce::MathConstants<float>::pi, true);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRange (0.0, 100.0);

    setColour (juce::Slider::thumbColourId, Palette::invisible);
    setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (255, 0, 0));
    setColour (juce::Slider::rotarySliderOutlineColourId, Palette::invisible);
}
