/*
 * Builds the About box's notice lines in a fixed order. The typeface line appears only when a
 * typeface name is given, and the source line comes from a build-time macro.
 */
#include "LegalNotice.h"

juce::StringArray LegalNotice::lines (const juce::String& embeddedTypeface)
{
    juce::StringArray notice { "Copyright 2026 QZ61 developers",
                               "Licence: GNU AGPL-3.0-or-later",
                               "JUCE framework: GNU GPL-3.0" };

    if (embeddedTypeface.isNotEmpty())
        notice.add (embeddedTypeface + " typeface: SIL OFL-1.1");

    notice.add ("This program comes with NO WARRANTY.");
    notice.add (juce::String ("Source: ") + QZ61_SOURCE_URL);
    return notice;
}
