/*
 * Converts a multi's 16-byte name field, which starts 16 bytes into its head, to and from a
 * string, with one byte per character.
 */
#include "MultiName.h"

juce::String nameFromBytes (const uint8_t* bytes, size_t maxLength)
{
    juce::String name;

    // The loop stops at the first NUL byte or after 16 bytes, so a full field with no terminator
    // reads as exactly 16 characters.
    for (size_t i = 0; i < maxLength && bytes[i] != 0; ++i)
        name += static_cast<juce::juce_wchar> (bytes[i]);

    return name;
}

juce::String multiNameOf (const MultiBlock& multi)
{
    return nameFromBytes (multi.head + MultiBlock::name, MultiBlock::nameLength);
}

void storeMultiName (MultiBlock& multi, const juce::String& name)
{
    writeMultiName (nullptr, multi, name);
}

void writeMultiName (ImageWriter* writer, MultiBlock& multi, const juce::String& name)
{
    // The field is zeroed first, so a name shorter than 16 characters is followed by NUL bytes,
    // and a 16-character name gets no terminator.
    uint8_t field[MultiBlock::nameLength] {};
    auto characters = name.getCharPointer();

    for (size_t i = 0; i < MultiBlock::nameLength && ! characters.isEmpty(); ++i)
    {
        const auto c = characters.getAndAdvance();
        field[i] = static_cast<uint8_t> (c <= 0xff ? c : '?');
    }

    writeBytes (writer, multi.head + MultiBlock::name, field, MultiBlock::nameLength, "Multi Name");
}
