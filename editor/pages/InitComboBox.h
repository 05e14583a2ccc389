#pragma once

#include "controls/CustomComboBox.h"

// The initial state of a controller entry, bound to the entry's initial byte.
// Switch: one byte, 0 "None", 1 "On", 2 "Off". Continuous: a flag byte
// (1 = no initial value, shown "None"; 0 = the next byte holds it) followed
// by the value byte, shown "0" to "127".
class InitComboBox : public CustomComboBox
{
public:
    void setup (bool isSwitch);

    void setValuePtr (uint8_t* byte) override;
    void writeValue (int value) override;

    bool isSwitch = false;
};
