#pragma once

#include <juce_graphics/juce_graphics.h>

// The typeface made from the embedded font, which draws every text of the
// editor. The framework opens every font file of the machine when it makes
// its first typeface, to find fonts by name later; the editor asks for none,
// so unless the user names a font folder (JUCE_FONT_PATH), the framework is
// shown none while this typeface is made. Message thread.
juce::Typeface::Ptr makeEmbeddedTypeface();
