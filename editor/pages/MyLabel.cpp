/*
 * A label with empty name and text whose press takes keyboard focus from every component.
 */
#include "pages/MyLabel.h"

MyLabel::MyLabel()
    : juce::Label (juce::String(), juce::String())
{
}

void MyLabel::mouseDown (const juce::MouseEvent&)
{
    juce::Component::unfocusAllComponents();
}
