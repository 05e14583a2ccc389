#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The title strip's drag area: dragging it moves the window by the mouse's movement.
class MoveComponent : public juce::Component
{
public:
    MoveComponent();

    std::function<void (int x, int y)> onWindowMove;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent&) override {}
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}

private:
    juce::Point<int> startScreenPos;
    juce::Point<int> pressScreenPos;
};
