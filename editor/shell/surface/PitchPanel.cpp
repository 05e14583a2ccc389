/*
 * Forwards each press, drag and release on the panel to the target component, translated into the
 * target's coordinates; a press is first reported to onPadPress.
 */
#include "shell/surface/PitchPanel.h"

PitchPanel::PitchPanel() = default;

PitchPanel::~PitchPanel() = default;

void PitchPanel::mouseDown (const juce::MouseEvent& e)
{
    if (auto press = onPadPress)
    {
        juce::Component::SafePointer<PitchPanel> self (this);
        press (e.getScreenX(), e.getScreenY());

        // The press callback may delete the panel; the SafePointer is then null, and the method
        // returns before any member is touched.
        if (self == nullptr)
            return;
    }

    // The press reaches the knob as a drag, not a press.
    if (auto* knob = target.getComponent())
        knob->mouseDrag (e.getEventRelativeTo (knob));
}

void PitchPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (auto* knob = target.getComponent())
        knob->mouseDrag (e.getEventRelativeTo (knob));
}

void PitchPanel::mouseUp (const juce::MouseEvent& e)
{
    if (auto* knob = target.getComponent())
        knob->mouseUp (e.getEventRelativeTo (knob));
}
