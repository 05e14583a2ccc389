#pragma once

#include <juce_core/juce_core.h>

// What each program's About box says of its authors and its licence: the
// notices an interactive program under the GNU AGPL shows its user.
namespace LegalNotice
{
    // One line each: the copyright, the program's licence, the framework's,
    // the embedded typeface's where there is one, the warranty there is not,
    // and where the source is.
    juce::StringArray lines (const juce::String& embeddedTypeface = {});
}
