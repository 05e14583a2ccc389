/*
 * Builds mouse events and wheel details that tests hand straight to a component's handlers, with
 * no window or peer involved.
 */
#include "SyntheticMouse.h"

namespace SyntheticMouse
{
    juce::MouseEvent at (juce::Component& component, juce::Point<float> position,
                         juce::Point<float> pressPosition, bool dragged)
    {
        const auto now = juce::Time::getCurrentTime();

        // The event is for the component itself, stamped now and counted as one click; when not
        // dragged, the press position is the event's own position, so the distance from the press
        // is zero.
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &component, &component, now,
                                 dragged ? pressPosition : position, now, 1, dragged);
    }

    // Only the vertical delta is set, and the movement is not reversed, smooth or inertial, so a
    // handler sees a plain wheel step.
    juce::MouseWheelDetails wheel (float deltaY)
    {
        juce::MouseWheelDetails details;
        details.deltaX = 0.0f;
        details.deltaY = deltaY;
        details.isReversed = false;
        details.isSmooth = false;
        details.isInertial = false;
        return details;
    }
}
