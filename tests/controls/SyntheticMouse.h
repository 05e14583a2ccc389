#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Mouse events for driving a component's handlers directly, without a window.
namespace SyntheticMouse
{
    // An event at a point of the component, with the left button down and,
    // for a drag, the press at pressPosition.
    juce::MouseEvent at (juce::Component& component, juce::Point<float> position,
                         juce::Point<float> pressPosition = {}, bool dragged = false);

    juce::MouseWheelDetails wheel (float deltaY);
}
