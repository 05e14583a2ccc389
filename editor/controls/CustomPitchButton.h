#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The knob of the pitch joystick: dragged within a circle around its rest
// position and sent back there on release.
class CustomPitchButton : public juce::TextButton,
                          private juce::Button::Listener
{
public:
    CustomPitchButton();
    ~CustomPitchButton() override;

    // The point on the circle of that radius around home in the direction of p.
    static juce::Point<int> pointOnCircle (juce::Point<int> p, juce::Point<int> home, int radius);

    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    std::function<void (juce::Point<int> topLeft, bool released)> onMove;
    std::function<void()> onDrag;

    int radius = 40;
    juce::Point<int> homePosition { 57, 573 };

private:
    void buttonClicked (juce::Button*) override {}

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomPitchButton)
};
