/*
 * Implements a vertical fader whose value, 0 to 100, lives in a framework slider that receives
 * this component's mouse events by forwarding. Each change goes through valueChanged, which
 * updates the optional text editor, reports the scaled value only during a mouse press, and
 * repaints. Locking stops dragging and the wheel, and a locked press instead reports the current
 * value, truncated. paint draws the background image, a red track from the bottom up to the value,
 * and the thumb image.
 */
#include "controls/VSlider.h"

#include "controls/ControlScale.h"
#include "controls/Palette.h"
#include "resources/EmbeddedResources.h"

namespace
{
    constexpr double wheelGain = 5.0;
    constexpr double wheelThreshold = 0.7;
    constexpr double wheelStep = 0.5;
}

VSlider::VSlider (int identifier)
    : id (identifier)
{
    innerSlider.setSliderStyle (juce::Slider::LinearVertical);
    innerSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    innerSlider.setRange (0.0, 100.0, 0.0);
    innerSlider.onValueChange = [this] { valueChanged(); };
}

void VSlider::setValue (double value)
{
    innerSlider.setValue (value, juce::sendNotificationAsync);
}

double VSlider::getValue() const
{
    return innerSlider.getValue();
}

void VSlider::report (int value)
{
    if (auto call = onValue)
        call (id, value);
}

void VSlider::valueChanged()
{
    const int scaled = ControlScale::rounded (getValue());

    if (valueEditor != nullptr)
        valueEditor->setText (juce::String (scaled), true);

    if (onValue != nullptr && isMouseButtonDown (true))
        report (scaled);

    repaint();
}

void VSlider::mouseDown (const juce::MouseEvent& e)
{
    // A locked fader keeps its value and only reports it.
    if (locked)
        report (ControlScale::truncated (getValue()));
    else
        innerSlider.mouseDown (e);
}

void VSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! locked)
        innerSlider.mouseDrag (e);
}

void VSlider::mouseUp (const juce::MouseEvent& e)
{
    if (! locked)
        innerSlider.mouseUp (e);
}

void VSlider::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (locked)
        return;

    // Each event turns into whole steps of 0.5. For example, a deltaY of 0.3 gives 1.5, kept as 1,
    // which is one step up. A deltaY of 0.1 gives 0.5, kept as 0, which is no step.
    wheelAccumulator = (int) ((double) wheelAccumulator + wheelGain * (double) wheel.deltaY);

    while (wheelAccumulator > wheelThreshold)
    {
        --wheelAccumulator;
        setValue (getValue() + wheelStep);
    }

    while (wheelAccumulator < -wheelThreshold)
    {
        ++wheelAccumulator;
        setValue (getValue() - wheelStep);
    }
}

void VSlider::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const double value = getValue();

    g.drawImage (juce::ImageCache::getFromMemory (BinaryData::slider1_png, BinaryData::slider1_pngSize),
                 getLocalBounds().toFloat());

    const float trackWidth = juce::jmin (6.0f, 0.2f * w);
    const float bottom = h - 6.0f;
    // A value of 100 puts the top at 6 pixels. A value of 0 would put it below the bottom, so it
    // is clamped there and the track has no length.
    const float top = (float) juce::jmin ((double) bottom, (double) h - (double) bottom * value / 100.0);

    juce::Path track;
    track.startNewSubPath (w / 2.0f, bottom);
    track.lineTo (w / 2.0f, top);

    g.setColour (Palette::valueRed);
    g.strokePath (track, juce::PathStrokeType (trackWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // The thumb runs from y 54 at 0 to y 0 at 100 in fixed pixels, whatever the height.
    g.drawImage (juce::ImageCache::getFromMemory (BinaryData::slider_Thumb_png, BinaryData::slider_Thumb_pngSize),
                 juce::Rectangle<float> (1.0f, 54.0f - 0.54f * (float) value, 18.0f, 14.0f));
}

void VSlider::resized()
{
    // The inner slider covers the whole fader, so forwarded drags map the full height to its
    // range.
    innerSlider.setBounds (0, 0, getWidth(), getHeight());
}
