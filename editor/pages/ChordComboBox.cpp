#include "pages/ChordComboBox.h"

#include "pages/ItemNames.h"

ChordComboBox::ChordComboBox()
{
    setIndexMode (false);

    onChange = [this]
    {
        writeBackSelection();
        followSelection();
    };
}

void ChordComboBox::addNoteItems()
{
    clear (juce::sendNotificationAsync);
    addItem ("NONE", noneId);

    for (int key = 0; key < ItemNames::keyCount; ++key)
        addItem (ItemNames::noteName (key), ItemNames::firstKeyNote + key);
}

// The velocity follows at once: no change notification comes when the box
// showed nothing and shows nothing again.
void ChordComboBox::setValuePtr (uint8_t* byte)
{
    CustomComboBox::setValuePtr (byte);
    followSelection();
}

void ChordComboBox::setVelocityControls (NumTextEditor* editor, juce::Label* labelOfEditor) noexcept
{
    velocityEditor = editor;
    velocityLabel = labelOfEditor;
}

// Only a choice writes, so only a choice resets the velocity: a "NONE"
// shown by a binding leaves it. A velocity field that stores nothing now
// (disabled, read-only) keeps its byte.
void ChordComboBox::writeValue (int value)
{
    auto* velocity = velocityEditor != nullptr ? velocityEditor->getValuePtr() : nullptr;
    const bool resetsVelocity = value == 0 && valuePtr != nullptr && velocity == valuePtr + 1
                             && velocityEditor->storesNumbers();

    if (! resetsVelocity)
    {
        CustomComboBox::writeValue (value);
        return;
    }

    const uint8_t noteAndVelocity[] = { 0, velocityEditor->limited (velocityOfNone) };
    settingWriter.write (valuePtr, noteAndVelocity, sizeof (noteAndVelocity));
    velocityEditor->setValuePtr (velocity);
}

void ChordComboBox::followSelection()
{
    const bool noNote = getSelectedItemIndex() == 0;

    if (velocityEditor != nullptr)
        velocityEditor->setVisible (! noNote);

    if (velocityLabel != nullptr)
        velocityLabel->setVisible (! noNote);
}
