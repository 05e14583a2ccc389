#include "pages/ModeComboBox.h"

ModeComboBox::ModeComboBox()
{
    onChange = [this]
    {
        writeBackSelection();
        followSelection();
    };
}

// The dependents follow at once: no change notification comes when the box
// showed nothing and shows nothing again.
void ModeComboBox::setValuePtr (uint8_t* byte)
{
    CustomComboBox::setValuePtr (byte);
    followSelection();
}

void ModeComboBox::followSelection()
{
    showDependents (getSelectedItemIndex() == 0);
}

void ModeComboBox::setup (bool shouldBeSwitch)
{
    isSwitch = shouldBeSwitch;
    clear (juce::sendNotificationAsync);
    addItem (isSwitch ? "Toggle" : "MIDI CC", 1);
    addItem (isSwitch ? "Momentary" : "Pressure", 2);
}

void ModeComboBox::showDependents (bool shouldShow)
{
    for (auto* dependent : { dependentA, dependentB })
        if (dependent != nullptr)
            dependent->setVisible (shouldShow);
}
