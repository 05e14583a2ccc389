#pragma once

#include "controls/CustomComboBox.h"

#include <array>

// A MIDI controller number 0 to 95 (32 is not offered), shown as "7:Channel Volume".
class CCComboBox : public CustomComboBox
{
public:
    static constexpr int controllerCount = 96;
    static constexpr int notOffered = 32;

    CCComboBox();

    // Both columns offer the same controllers.
    void setup (bool isSwitch);
    void setValuePtr (uint8_t* byte) override;

    static const std::array<const char*, controllerCount> controllerNames;
};
