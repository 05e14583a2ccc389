/*
 * Builds a knob from stacked children: a cap image that rotates with the value, a red ring slider
 * that mirrors it, and an invisible rotary slider on top that takes the mouse. Every value change,
 * from the mouse or from setValue, goes through valueChanged. That call turns the cap, copies the
 * value to the ring, updates the optional text editor and, only during a mouse press, calls the
 * onValue callback with the scaled value.
 */
#include "controls/TSlider.h"

#include "controls/ControlScale.h"
#include "controls/Palette.h"
#include "resources/EmbeddedResources.h"

TSlider::TSlider (int identifier)
    : id (identifier)
{
    knob.id = identifier;
    knob.setSliderStyle (juce::Slider::Rotary);
    // The knob turns from 1.2π to 2.8π and stops at both ends.
    knob.setRotaryParameters (1.2f * juce::MathConstants<float>::pi, 2.8f * juce::MathConstants<float>::pi, true);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob.setRange (0.0, 100.0, 0.0);
    // All three colours are invisible, so the knob only takes the mouse while the cap and ring
    // show the value.
    knob.setColour (juce::Slider::thumbColourId, Palette::invisible);
    knob.setColour (juce::Slider::rotarySliderFillColourId, Palette::invisible);
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, Palette::invisible);
    knob.onValueChange = [this] { valueChanged(); };

    cap.setImages (juce::ImageCache::getFromMemory (BinaryData::customButton_top_png, BinaryData::customButton_top_pngSize),
                   juce::Image());

    ring.setLookAndFeel (style);

    // Added last, the knob lies on top and receives the mouse.
    addAndMakeVisible (cap);
    addAndMakeVisible (ring);
    addAndMakeVisible (knob);
}

void TSlider::setOnValue (std::function<void (int, int)> callback)
{
    knob.onValue = std::move (callback);
}

void TSlider::setValue (double value)
{
    knob.setValue (value, juce::sendNotificationAsync);
}

void TSlider::turnCap()
{
    const auto b = cap.getBounds();
    // Rotates around the cap's centre, so a value of 50 gives no rotation.
    cap.setTransform (baseTransform.rotated (capAngleFor (knob.getValue()),
                                             (float) (b.getX() + b.getWidth() / 2),
                                             (float) (b.getY() + b.getHeight() / 2)));
}

void TSlider::valueChanged()
{
    const double value = knob.getValue();
    const int scaled = ControlScale::rounded (value);

    turnCap();
    ring.setValue (value, juce::sendNotificationAsync);

    if (valueEditor != nullptr)
        valueEditor->setText (juce::String (scaled), true);

    // Only a change made with the mouse is reported; setValue alone updates the look without
    // reporting.
    if (knob.onValue != nullptr && isMouseButtonDown (true))
    {
        // A copy is called, so the callback may replace onValue while it runs.
        auto call = knob.onValue;
        call (id, scaled);
    }
}

void TSlider::paint (juce::Graphics& g)
{
    g.drawImage (juce::ImageCache::getFromMemory (BinaryData::CustomButton_Bottom_png, BinaryData::CustomButton_Bottom_pngSize),
                 getLocalBounds().toFloat());
}

void TSlider::resized()
{
    knob.setBounds (getLocalBounds());
    cap.setBounds (getLocalBounds());
    ring.setBounds (getLocalBounds());

    // The cap shows the current value from the start, not only after the first change.
    turnCap();
}
