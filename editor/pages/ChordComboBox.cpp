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

void ChordComboBox::followSelection()
{
    const bool noNote = getSelectedItemIndex() == 0;

    if (velocityEditor != nullptr)
    {
        velocityEditor->setVisible (! noNote);

        // Only a choice resets the velocity: a "NONE" shown by a binding leaves it.
        if (noNote && isUserChoice())
        {
            velocityEditor->setText (juce::String (velocityOfNone), true);

            if (velocityEditor->onFocusLost != nullptr)
                velocityEditor->onFocusLost();
        }
    }

    if (velocityLabel != nullptr)
        velocityLabel->setVisible (! noNote);
}
