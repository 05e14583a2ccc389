/*
 * Wraps text line by line. While a line's visible part is too wide, pieceLength chooses how many
 * characters to cut off. The cut goes after a space or slash where one fits. The rest, with its
 * leading spaces dropped, goes round again.
 */
#include "shell/overlay/TextWrap.h"

namespace
{
    bool breaksAfter (juce::juce_wchar c)
    {
        return c == '/' || juce::CharacterFunctions::isWhitespace (c);
    }

    // How many characters of the line start the next wrapped line.
    int pieceLength (const juce::String& line, float maxWidth, const std::function<float (const juce::String&)>& widthOf)
    {
        // Starting at one character means every piece takes at least one, even one wider than
        // maxWidth, so the loop always advances.
        int fitting = 1;

        // Trailing spaces are not measured, so a space at the cut never pushes the cut back.
        while (fitting < line.length() && widthOf (line.substring (0, fitting + 1).trimEnd()) <= maxWidth)
            ++fitting;

        if (fitting == line.length())
            return fitting;

        // A break that leaves one character on the line gains nothing.
        for (int end = fitting; end > 1; --end)
            if (breaksAfter (line[end - 1]) || juce::CharacterFunctions::isWhitespace (line[end]))
                return end;

        // No break point: the word is cut after the last character that fits.
        return fitting;
    }
}

juce::StringArray wrapToWidth (const juce::String& text, float maxWidth,
                               const std::function<float (const juce::String&)>& widthOf)
{
    juce::StringArray wrapped;

    for (auto line : juce::StringArray::fromLines (text))
    {
        for (;;)
        {
            const auto visible = line.trimEnd();

            // A line that fits, or has at most one visible character, is kept whole with its
            // trailing spaces; an empty line is kept too.
            if (visible.length() <= 1 || widthOf (visible) <= maxWidth)
            {
                wrapped.add (line);
                break;
            }

            const auto length = pieceLength (line, maxWidth, widthOf);
            wrapped.add (line.substring (0, length).trimEnd());
            // The text after the cut goes round again without its leading spaces.
            line = line.substring (length).trimStart();

            if (line.isEmpty())
                break;
        }
    }

    return wrapped;
}
