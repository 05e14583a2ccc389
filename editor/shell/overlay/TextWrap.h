#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Breaks every line of the text into lines no wider than maxWidth, as widthOf
// measures them: after the last space or slash that fits, else inside a word.
// The spaces at a break are dropped; a character wider than maxWidth makes a
// line of its own.
juce::StringArray wrapToWidth (const juce::String& text, float maxWidth,
                               const std::function<float (const juce::String&)>& widthOf);
