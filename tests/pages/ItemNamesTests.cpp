/*
 * Checks the name lists the pages show for keys, notes and number ranges: 88 keys from A0 to C8,
 * and a number list running from a low bound to a high one.
 */
#include <gtest/gtest.h>

#include "pages/ItemNames.h"

TEST (ItemNames, KeyNamesRunFromA0ToC8WithTheirNumbers)
{
    const auto names = ItemNames::keyNames();
    ASSERT_EQ (names.size(), 88);

    // Each key name is its one-based number, a colon and its note; octave numbers change at C, so
    // index 3 is 4:C1.
    const std::pair<int, const char*> expected[] = {
        { 0, "1:A0" }, { 1, "2:A#0" }, { 2, "3:B0" }, { 3, "4:C1" }, { 4, "5:C#1" },
        { 7, "8:E1" }, { 8, "9:F1" }, { 14, "15:B1" }, { 15, "16:C2" },
        { 39, "40:C4" }, { 86, "87:B7" }, { 87, "88:C8" },
    };

    for (const auto& [index, text] : expected)
        EXPECT_EQ (names[index], text) << index;
}

TEST (ItemNames, NoteNamesFollowTheKeyIndex)
{
    EXPECT_EQ (ItemNames::noteName (0), "A0");
    EXPECT_EQ (ItemNames::noteName (39), "C4");    // MIDI note 60
    EXPECT_EQ (ItemNames::noteName (43), "E4");
    EXPECT_EQ (ItemNames::noteName (46), "G4");
    EXPECT_EQ (ItemNames::noteName (87), "C8");

    // Every name but the sharps is a letter and an octave; sharps sit between.
    for (int key = 0; key < ItemNames::keyCount; ++key)
    {
        const auto name = ItemNames::noteName (key);
        // A natural is a letter and an octave digit; a sharp has '#' as its second character.
        EXPECT_TRUE (name.length() == 2 || (name.length() == 3 && name[1] == '#')) << name;
    }
}

TEST (ItemNames, NumbersAreWrittenInOrder)
{
    // Both bounds are included, so -36 to 36 gives 73 entries.
    const auto transpositions = ItemNames::numbers (-36, 36);
    ASSERT_EQ (transpositions.size(), 73);
    EXPECT_EQ (transpositions[0], "-36");
    EXPECT_EQ (transpositions[36], "0");
    EXPECT_EQ (transpositions[72], "36");
}
