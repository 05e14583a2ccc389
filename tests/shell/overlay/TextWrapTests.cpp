/*
 * Tests wrapToWidth, which splits text into lines no wider than a width measured by a supplied
 * function; the helper here makes every character one unit wide, so each width is a character
 * count.
 */
#include <gtest/gtest.h>

#include "shell/overlay/TextWrap.h"

namespace
{
    // Every character one unit wide.
    float characters (const juce::String& text)   { return static_cast<float> (text.length()); }
}

TEST (TextWrap, BreaksAfterSpacesAndSlashesElseInsideAWord)
{
    struct Case
    {
        const char* text;
        float width;
        juce::StringArray lines;
    };

    // A break goes after a space or a slash when the piece fits, and otherwise inside a word at
    // the width ("abcdefghij" at 4 gives abcd, efgh, ij). Runs of spaces at a break vanish, but
    // trailing spaces on a line that fits stay. A newline always breaks, an empty line included,
    // and a width under one still puts one character on each line.
    const Case cases[] = {
        { "short", 10.0f, { "short" } },
        { "exactly10!", 10.0f, { "exactly10!" } },
        { "aaa bbb ccc", 7.0f, { "aaa bbb", "ccc" } },
        { "aaa   bbb", 4.0f, { "aaa", "bbb" } },
        { "/srv/users/alexandra/x.pdf", 12.0f, { "/srv/users/", "alexandra/", "x.pdf" } },
        { "abcdefghij", 4.0f, { "abcd", "efgh", "ij" } },
        { "/verylong", 5.0f, { "/very", "long" } },
        { "a verylongword", 5.0f, { "a", "veryl", "ongwo", "rd" } },
        { "It is at:\n/data/qz61/Owner's Manual.pdf", 16.0f, { "It is at:", "/data/qz61/", "Owner's", "Manual.pdf" } },
        { "one\n\ntwo", 5.0f, { "one", "", "two" } },
        { "trailing   ", 8.0f, { "trailing   " } },
        { "abc", 0.5f, { "a", "b", "c" } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (wrapToWidth (c.text, c.width, characters), c.lines) << c.text << " in " << c.width;
}
