/*
 * Tests withPatternExtension, which adds the first extension of a semicolon-separated pattern list
 * to a file name unless the name already ends in one of the listed extensions, in any letter case.
 */
#include <gtest/gtest.h>

#include "shell/platform/PatternExtension.h"

TEST (PatternExtension, ANameWithoutThePatternsExtensionGetsItOnce)
{
    const juce::String settings = "*.qz6;*.QZ6", factory = "*.QZF;*.qzf";

    struct Case
    {
        const char* chosen;
        const juce::String& patterns;
        const char* saved;
    };

    // Only the last extension counts: "old.qz6.bak" still gets .qz6. A trailing dot is dropped
    // rather than doubled. "settings.qz6" under the factory patterns gets .QZF, and "*" or an
    // empty list leaves the name alone.
    const Case cases[] = {
        { "mysettings", settings, "mysettings.qz6" },
        { "mysettings.qz6", settings, "mysettings.qz6" },
        { "mysettings.QZ6", settings, "mysettings.QZ6" },
        { "mysettings.Qz6", settings, "mysettings.Qz6" },
        { "my.settings", settings, "my.settings.qz6" },
        { "mysettings.", settings, "mysettings.qz6" },
        { "old.qz6.bak", settings, "old.qz6.bak.qz6" },
        { "mysettings.qz6x", settings, "mysettings.qz6x.qz6" },
        { "factory", factory, "factory.QZF" },
        { "factory.qzf", factory, "factory.qzf" },
        { "factory.QZF", factory, "factory.QZF" },
        { "settings.qz6", factory, "settings.qz6.QZF" },
        { "anything", "*", "anything" },
        { "anything", "", "anything" },
    };

    const juce::File folder ("/home/user/saved");

    for (const auto& c : cases)
    {
        const auto saved = withPatternExtension (folder.getChildFile (c.chosen), c.patterns);
        // The folder never changes; only the file name does.
        EXPECT_EQ (saved.getParentDirectory(), folder) << c.chosen;
        EXPECT_EQ (saved.getFileName(), juce::String (c.saved)) << c.chosen << " with " << c.patterns;
    }
}
