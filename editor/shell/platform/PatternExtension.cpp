/*
 * Collects the literal extensions from the patterns and appends the first of them to a name that
 * ends in none of them.
 */
#include "shell/platform/PatternExtension.h"

juce::File withPatternExtension (const juce::File& chosen, const juce::String& patterns)
{
    juce::StringArray extensions;

    for (const auto& pattern : juce::StringArray::fromTokens (patterns, ";", {}))
    {
        const auto extension = pattern.trim().fromFirstOccurrenceOf ("*", false, false);

        // "*" and "*.*" give no extension: the first leaves nothing after the star, the second
        // leaves ".*", which holds a wildcard.
        if (extension.startsWithChar ('.') && extension.length() > 1 && ! extension.containsAnyOf ("*?"))
            extensions.add (extension);
    }

    const auto name = chosen.getFileName();

    if (extensions.isEmpty() || name.isEmpty())
        return chosen;

    for (const auto& extension : extensions)
        if (name.endsWithIgnoreCase (extension))
            return chosen;

    // For example "tune." with "*.qz6" becomes "tune.qz6".
    return chosen.getSiblingFile (name.trimCharactersAtEnd (".") + extensions[0]);
}
