/*
 * Fills the list with NONE and the programs 1 to 128, and maps both ways between the selected id
 * and the bound program byte.
 */
#include "pages/midiProgComboBox.h"

namespace
{
    // With NONE at id 129, every id is the stored byte plus one: choosing NONE writes 129 - 1 =
    // 128, the noProgram byte, and "5" (id 5) writes 4.
    constexpr int noneId = 129;
}

midiProgComboBox::midiProgComboBox()
{
    clear (juce::sendNotificationAsync);
    addItem ("NONE", noneId);

    for (int program = 1; program <= 128; ++program)
        addItem (juce::String (program), program);

    onChange = [this]
    {
        // Only a choice the user makes is written; a selection made by setValuePtr is not written
        // back.
        if (isUserChoice() && getSelectedId() > 0)
            writeValue (getSelectedId() - 1);
    };
}

void midiProgComboBox::setValuePtr (uint8_t* byte)
{
    bind (byte);

    if (byte == nullptr)
        return;

    // Index 0 is NONE, so byte 4 selects index 5, "5"; a byte above 128 leaves the selection as it
    // was.
    if (*byte == noProgram)
        setSelectedItemIndex (0, juce::sendNotificationAsync);
    else if (*byte < noProgram)
        setSelectedItemIndex (*byte + 1, juce::sendNotificationAsync);
}

void midiProgComboBox::writeValue (int value)
{
    if (valuePtr != nullptr)
        settingWriter.write (valuePtr, static_cast<uint8_t> (value & 0xff));
}
