/*
 * Moves the window by the mouse's travel since the press, measured in screen coordinates, and
 * hands the new position to onWindowMove.
 */
#include "shell/window/MoveComponent.h"

MoveComponent::MoveComponent()
{
    setInterceptsMouseClicks (true, false);
}

void MoveComponent::mouseDown (const juce::MouseEvent& event)
{
    startScreenPos = getScreenPosition();
    pressScreenPos = event.getScreenPosition();
}

void MoveComponent::mouseDrag (const juce::MouseEvent& event)
{
    if (onWindowMove == nullptr)
        return;

    // Example: the press at (400, 20) with the strip at (100, 0), then a drag to (450, 60), gives
    // the target (150, 40).
    const auto target = startScreenPos + (event.getScreenPosition() - pressScreenPos);
    onWindowMove (target.x, target.y);
}
