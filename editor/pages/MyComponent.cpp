/*
 * Takes keyboard focus from every component when a press lands on this component's own background.
 */
#include "pages/MyComponent.h"

void MyComponent::mouseDown (const juce::MouseEvent&)
{
    juce::Component::unfocusAllComponents();
}
