/*
 * Draws the arrow as a filled triangle with a drop shadow, and hides the button while it is
 * disabled.
 */
#include "pages/myArrowButton.h"

myArrowButton::myArrowButton (const juce::String& name, float direction, juce::Colour fill)
    : juce::ArrowButton (name, direction, fill),
      arrowColour (fill)
{
    // A unit triangle pointing right, turned about its centre by direction × 2π: 0 keeps it
    // pointing right, 0.5 turns it half a turn to point left.
    arrowPath.addTriangle (0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f);
    arrowPath.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::twoPi * direction, 0.5f, 0.5f));
}

void myArrowButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    // Pressed, the box shifts one pixel right and down and the shadow shrinks from 4 to 2, so the
    // arrow looks pushed in.
    const float inset = shouldDrawButtonAsDown ? 6.0f : 5.0f;

    auto shape = arrowPath;
    shape.scaleToFit (inset, inset, (float) getWidth() - 10.0f, (float) getHeight() - 10.0f, false);

    juce::DropShadow (juce::Colours::black.withAlpha (0.3f), shouldDrawButtonAsDown ? 2 : 4, {}).drawForPath (g, shape);

    g.setColour (arrowColour);
    g.fillPath (shape);
}

void myArrowButton::enablementChanged()
{
    // Alpha 0 hides the arrow while its bounds stay, so the layout does not change.
    setAlpha (isEnabled() ? 1.0f : 0.0f);
    juce::ArrowButton::enablementChanged();
}
