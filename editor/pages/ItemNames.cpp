/*
 * Builds the item texts for key and number boxes.
 */
#include "pages/ItemNames.h"

namespace ItemNames
{
    juce::String noteName (int keyIndex)
    {
        static const char* const names[12] = { "A", "A#", "B", "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#" };

        jassert (keyIndex >= 0 && keyIndex < keyCount);
        // The octave number grows at every C, three semitones above each A.
        return juce::String (names[keyIndex % 12]) + juce::String ((keyIndex + 9) / 12);
    }

    juce::StringArray keyNames()
    {
        juce::StringArray names;

        for (int key = 0; key < keyCount; ++key)
            names.add (juce::String::formatted ("%d:", key + 1) + noteName (key));

        return names;
    }

    juce::StringArray numbers (int first, int last)
    {
        juce::StringArray texts;

        for (int n = first; n <= last; ++n)
            texts.add (juce::String (n));

        return texts;
    }
}
