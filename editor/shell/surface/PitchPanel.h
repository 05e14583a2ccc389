#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The area of the pitch pad. It lies over the pad's knob: a press first
// reports where it happened (the owner moves the knob under the pointer), then
// reaches the knob as a drag, so the knob's own limits apply at once; later
// drags and the release reach the knob unchanged.
class PitchPanel : public juce::Component
{
public:
    PitchPanel();
    ~PitchPanel() override;

    // The pointer's position on the screen at a press.
    std::function<void (int screenX, int screenY)> onPadPress;

    // The component that receives the forwarded events; not owned.
    juce::Component::SafePointer<juce::Component> target;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchPanel)
};
