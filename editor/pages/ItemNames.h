#pragma once

#include <juce_core/juce_core.h>

// Item texts shared by several pages.
namespace ItemNames
{
    constexpr int keyCount = 88;          // A0 to C8; key index = MIDI note - 21
    constexpr int firstKeyNote = 21;

    // "A0", "A#0", "B0", "C1", ... "C8" for key index 0 to 87.
    juce::String noteName (int keyIndex);

    // "1:A0" to "88:C8": the key boxes' items, in key order.
    juce::StringArray keyNames();

    // The numbers first to last as texts, in order.
    juce::StringArray numbers (int first, int last);
}
