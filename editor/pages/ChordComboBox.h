#pragma once

#include "controls/CustomComboBox.h"
#include "controls/NumTextEditor.h"

// One note of a key's chord, in id mode: "NONE" (byte 0) or the notes A0 to
// C8 (MIDI notes 21 to 108). The note's velocity field and label show only
// for a note; the user's choice of "NONE" also resets the velocity to 64:
// the velocity byte follows the note byte, and both change in one write,
// one step. Message thread only.
class ChordComboBox : public CustomComboBox
{
public:
    ChordComboBox();

    void addNoteItems();
    void setValuePtr (uint8_t* byte) override;
    void writeValue (int value) override;
    void setVelocityControls (NumTextEditor* editor, juce::Label* labelOfEditor) noexcept;

    static constexpr int noneId = 1000;
    static constexpr int velocityOfNone = 64;

private:
    void followSelection();

    juce::Label* velocityLabel = nullptr;
    NumTextEditor* velocityEditor = nullptr;
};
