#pragma once

#include "controls/CustomComboBox.h"

// The mode byte of a controller entry: "Toggle"/"Momentary" for a switch,
// "MIDI CC"/"Pressure" for a continuous controller (item index = byte). The
// dependents (the controller box and its label) are shown only in mode
// "MIDI CC", following every binding and choice.
class ModeComboBox : public CustomComboBox
{
public:
    ModeComboBox();

    void setup (bool isSwitch);
    void setValuePtr (uint8_t* byte) override;
    void setDependentA (juce::Component* component) noexcept    { dependentA = component; }
    void setDependentB (juce::Component* component) noexcept    { dependentB = component; }
    void showDependents (bool shouldShow);

    bool isSwitch = false;

private:
    void followSelection();

    juce::Component* dependentA = nullptr;
    juce::Component* dependentB = nullptr;
};
