#pragma once

#include "controls/CustomComboBox.h"

// The MIDI program of a zone: "NONE" (byte 128, no program change) or the
// programs "1" to "128" (bytes 0 to 127).
class midiProgComboBox : public CustomComboBox
{
public:
    midiProgComboBox();

    void setValuePtr (uint8_t* byte) override;
    void writeValue (int value) override;

    static constexpr int noProgram = 128;
};
