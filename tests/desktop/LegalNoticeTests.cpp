#include "desktop/LegalNotice.h"

#include <gtest/gtest.h>

namespace
{
// The holder and years of "Files: *" in a package's copyright file.
juce::String copyrightOfTheProgram (const char* package)
{
    const auto text = juce::File (QZ61_SOURCE_DIR).getChildFile ("packaging").getChildFile (package)
                          .getChildFile ("copyright.in").loadFileAsString();
    const auto paragraph = text.fromFirstOccurrenceOf ("\nFiles: *\n", false, false);
    return paragraph.fromFirstOccurrenceOf ("Copyright: ", false, false).upToFirstOccurrenceOf ("\n", false, false);
}
} // namespace

TEST (LegalNotice, NamesTheCopyrightTheLicencesTheWarrantyAndTheSource)
{
    const juce::StringArray expected {
        "Copyright 2026 QZ61 developers",
        "Licence: GNU AGPL-3.0-or-later",
        "JUCE framework: GNU GPL-3.0",
        "Cantarell typeface: SIL OFL-1.1",
        "This program comes with NO WARRANTY.",
        juce::String ("Source: ") + QZ61_SOURCE_URL,
    };

    EXPECT_EQ (LegalNotice::lines ("Cantarell"), expected);

    // Without an embedded typeface, no line for one.
    auto withoutTypeface = expected;
    withoutTypeface.remove (3);
    EXPECT_EQ (LegalNotice::lines(), withoutTypeface);
}

// The About boxes and the packages' copyright files name one holder.
TEST (LegalNotice, ItsCopyrightIsTheOneThePackagesName)
{
    for (const auto* package : { "qz61-editor", "keyflash" })
    {
        const auto holder = copyrightOfTheProgram (package);
        ASSERT_TRUE (holder.isNotEmpty()) << package;
        EXPECT_EQ (LegalNotice::lines()[0], "Copyright " + holder) << package;
    }
}
