/*
 * Passes mouse handling to the slider only while it is unlocked. While locked, a press reports the
 * current value through onValue after ControlScale::truncated, and the slider does not move.
 */
#include "controls/HideSlider.h"

#include "controls/ControlScale.h"

void HideSlider::mouseDown (const juce::MouseEvent& e)
{
    if (! locked)
    {
        juce::Slider::mouseDown (e);
        return;
    }

    if (auto call = onValue)
        call (id, ControlScale::truncated (getValue()));
}

void HideSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! locked)
        juce::Slider::mouseDrag (e);
}

void HideSlider::mouseUp (const juce::MouseEvent& e)
{
    if (! locked)
        juce::Slider::mouseUp (e);
}

void HideSlider::paint (juce::Graphics& g)
{
    // Nothing is drawn when the thumb colour and both rotary colours are transparent.
    if (findColour (thumbColourId).isTransparent() && findColour (rotarySliderFillColourId).isTransparent()
         && findColour (rotarySliderOutlineColourId).isTransparent())
        return;

    juce::Slider::paint (g);
}
