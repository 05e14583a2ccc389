/*
 * Fills the box for a switch or a continuous controller and maps between its item index and the
 * one or two bound bytes. setup must run before setValuePtr, because reading and writing both
 * depend on isSwitch.
 */
#include "pages/InitComboBox.h"

namespace
{
    constexpr uint8_t hasValue = 0;
    constexpr uint8_t noValue = 1;
}

void InitComboBox::setup (bool shouldBeSwitch)
{
    isSwitch = shouldBeSwitch;
    clear (juce::sendNotificationAsync);
    addItem ("None", 1);

    if (isSwitch)
    {
        addItem ("On", 2);
        addItem ("Off", 3);
    }
    else
    {
        for (int value = 0; value <= 127; ++value)
            addItem (juce::String (value), value + 2);
    }
}

void InitComboBox::setValuePtr (uint8_t* byte)
{
    bind (byte);

    if (byte == nullptr)
        return;

    // Example: flag 0 and value 5 give index 6, the item "5". A flag of 1 gives "None". Any other
    // bytes leave the selection as it was.
    int index = -1;

    if (isSwitch)
        index = byte[0] <= 2 ? byte[0] : -1;
    else if (byte[0] == noValue)
        index = 0;
    else if (byte[0] == hasValue && byte[1] <= 127)
        index = byte[1] + 1;

    if (index >= 0)
        setSelectedItemIndex (index, juce::sendNotificationAsync);
}

void InitComboBox::writeValue (int value)
{
    // value is an item index, and a negative index means nothing is chosen, so nothing is written.
    if (valuePtr == nullptr || value < 0)
        return;

    if (isSwitch)
    {
        settingWriter.write (valuePtr, static_cast<uint8_t> (value));
        return;
    }

    // The flag and the value change together, as one step.
    const uint8_t bytes[] = { value > 0 ? hasValue : noValue,
                              value > 0 ? static_cast<uint8_t> (value - 1) : uint8_t (0) };
    settingWriter.write (valuePtr, bytes, sizeof (bytes));
}
