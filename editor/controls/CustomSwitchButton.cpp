/*
 * Draws one of four key images under its text and reports each press and release, together with
 * its number, through onSwitch.
 */
#include "controls/CustomSwitchButton.h"

#include "resources/EmbeddedResources.h"

CustomSwitchButton::CustomSwitchButton (int number)
    : id (number)
{
    // The order matters: paint adds 1 for a pressed switch and 2 for lightStyle, so a pressed
    // light switch draws image 3.
    images.add (juce::ImageCache::getFromMemory (BinaryData::keyButton_png, BinaryData::keyButton_pngSize));
    images.add (juce::ImageCache::getFromMemory (BinaryData::keyButton_2_png, BinaryData::keyButton_2_pngSize));
    images.add (juce::ImageCache::getFromMemory (BinaryData::lightbutton_png, BinaryData::lightbutton_pngSize));
    images.add (juce::ImageCache::getFromMemory (BinaryData::lightbutton_push_png, BinaryData::lightbutton_push_pngSize));

    addListener (this);
}

CustomSwitchButton::~CustomSwitchButton()
{
    removeListener (this);
}

void CustomSwitchButton::report (bool pressed)
{
    if (onSwitch != nullptr)
    {
        // The call goes to a copy, so it survives a receiver that reassigns onSwitch.
        auto call = onSwitch;
        call (id, pressed);
    }
}

void CustomSwitchButton::mouseDown (const juce::MouseEvent&)
{
    // paint reads isMouseButtonDown rather than a stored state; the repaint makes the pressed
    // image show.
    repaint();
    report (true);
}

void CustomSwitchButton::mouseUp (const juce::MouseEvent&)
{
    repaint();
    report (false);
}

void CustomSwitchButton::paint (juce::Graphics& g)
{
    const int index = (isMouseButtonDown() ? 1 : 0) + (lightStyle ? 2 : 0);

    g.drawImage (images.getReference (index), getLocalBounds().toFloat());

    g.setColour (textColour);
    g.setFont (12.0f);
    g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
}
