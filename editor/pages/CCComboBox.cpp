/*
 * Offers MIDI controller numbers by name and keeps one bound byte in step with the choice. Each
 * item id is the controller number plus one. A user's choice writes the id minus one, and
 * setValuePtr shows the bound byte's value.
 */
#include "pages/CCComboBox.h"

// The names stand as the keyboard's documentation writes them, spaces included.
const std::array<const char*, CCComboBox::controllerCount> CCComboBox::controllerNames {
    "Off", "Modulation wheel", "Breath Controller", "Undefined",
    "Foot controller", "Portamento time", "Data entry MSB", "Channel Volume",
    "Balance", "Undefined", "Pan", "Expression Controller",
    "Effect Control 1", "Effect Control 2", "Undefined", "Undefined",
    "General Purpose Ctrl 1", "General Purpose Ctrl 2", "General Purpose Ctrl 3", "General Purpose Ctrl 4",
    "Undefined", "Undefined", "Undefined", "Undefined",
    "Undefined", "Undefined", "Undefined", "Undefined",
    "Undefined", "Undefined", "Undefined", "Undefined",
    "LSB  0", "LSB  1", "LSB  2", "LSB  3",
    "LSB  4", "LSB  5", "LSB  6", "LSB  7",
    "LSB  8", "LSB  9", "LSB  10", "LSB  11",
    "LSB  12", "LSB  13", "LSB  14", "LSB  15",
    "LSB  16", "LSB  17", "LSB  18", "LSB  19",
    "LSB  20", "LSB  21", "LSB  22", "LSB  23",
    "LSB  24", "LSB  25", "LSB  26", "LSB  27",
    "LSB  28", "LSB  29", "LSB  30", "LSB  31",
    "Damper pedal(sustain)", "Portamento On / Off", "Sostenuto", "Soft pedal",
    "Legato Footswitch", "Hold 2", "Sound Controller 1", "Sound Controller 2 ",
    "Sound Controller 3 ", "Sound Controller 4 ", "Sound Controller 5", "Sound Controller 6",
    "Sound Controller 7", "Sound Controller 8", "Sound Controller 9", "Sound Controller 10",
    "General Purpose Ctrl 5", "General Purpose Ctrl 6", "General Purpose Ctrl 7", "General Purpose Ctrl 8",
    "Portamento Control", "Undefined", "Undefined", "Undefined",
    "Undefined", "Undefined", "Undefined", "Effects 1 Depth",
    "Effects 2 Depth", "Effects 3 Depth", "Effects 4 Depth", "Effects 5 Depth",
};

CCComboBox::CCComboBox()
{
    onChange = [this]
    {
        // isUserChoice filters out selections the program made, and id 0 means nothing is
        // selected, so neither writes.
        if (isUserChoice() && getSelectedId() > 0)
            writeValue (getSelectedId() - 1);
    };
}

void CCComboBox::setup (bool)
{
    // Clears and rebuilds the list each time it is called.
    clear (juce::sendNotificationAsync);

    // notOffered never gets an item, so that number cannot be chosen.
    for (int n = 0; n < controllerCount; ++n)
        if (n != notOffered)
            addItem (juce::String (n) + ":" + controllerNames[(size_t) n], n + 1);
}

void CCComboBox::setValuePtr (uint8_t* byte)
{
    bind (byte);

    // Selects the byte's item; for example, 7 selects id 8, "7:Channel Volume". A value out of
    // range, or notOffered, leaves the previous selection shown.
    if (byte != nullptr && *byte < controllerCount && *byte != notOffered)
        setSelectedId (*byte + 1, juce::sendNotificationAsync);
}
