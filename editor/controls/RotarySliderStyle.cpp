/*
 * Draws a rotary knob as a background arc, a red value arc from the start angle to the current
 * position, and a small dot at the arc's end. The outline and thumb colours come from the slider,
 * and the value arc is always red. A transparent outline or thumb skips that layer, and a disabled
 * slider shows no value arc.
 */
#include "controls/RotarySliderStyle.h"

#include "controls/Palette.h"

void RotarySliderStyle::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                          float startAngle, float endAngle, juce::Slider& slider)
{
    const auto outline = slider.findColour (juce::Slider::rotarySliderOutlineColourId);
    const auto fill = Palette::valueRed;

    // Example: a 40 by 40 area shrinks to 28.4 square, giving radius 14.2 and arc radius 13.2.
    const auto bounds = juce::Rectangle<int> (x, y + 1, width, height).toFloat().reduced (5.8f);
    const float radius = juce::jmin (bounds.getWidth(), bounds.getHeight()) / 2.0f;
    const float lineWidth = 2.0f;
    const float arcRadius = radius - 1.0f;
    // Linear in position: 0.5 between 1.2π and 2.8π gives 2π.
    const float toAngle = startAngle + position * (endAngle - startAngle);
    const juce::PathStrokeType stroke (lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    // What a transparent colour would draw does not show, and is not drawn.
    if (! outline.isTransparent())
    {
        juce::Path background;
        background.addCentredArc (bounds.getCentreX(), bounds.getCentreY(), arcRadius, arcRadius, 0.0f,
                                  startAngle, endAngle, true);
        g.setColour (outline);
        g.strokePath (background, stroke);
    }

    if (slider.isEnabled())
    {
        juce::Path valueArc;
        valueArc.addCentredArc (bounds.getCentreX(), bounds.getCentreY(), arcRadius, arcRadius, 0.0f,
                                startAngle, toAngle, true);
        g.setColour (fill);
        g.strokePath (valueArc, stroke);
    }

    const auto thumb = slider.findColour (juce::Slider::thumbColourId);

    if (thumb.isTransparent())
        return;

    // Slider angles run clockwise from twelve o'clock, while cos and sin start at three o'clock,
    // hence the quarter turn back.
    const juce::Point<float> dot (bounds.getCentreX() + arcRadius * std::cos (toAngle - juce::MathConstants<float>::halfPi),
                                  bounds.getCentreY() + arcRadius * std::sin (toAngle - juce::MathConstants<float>::halfPi));

    g.setColour (thumb);
    g.fillEllipse (juce::Rectangle<float> (lineWidth * 2.0f, lineWidth * 2.0f).withCentre (dot));
}
