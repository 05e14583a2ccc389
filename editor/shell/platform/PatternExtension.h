#pragma once

#include <juce_core/juce_core.h>

// The file a save chooser's answer names. Patterns are separated by
// semicolons, as in "*.qz6;*.QZ6": a name that ends in one of their
// extensions, in any case, stays as it is; any other name gets the first
// pattern's extension added (a dot at its end is dropped first), so "my.settings"
// becomes "my.settings.qz6". Without an extension among the patterns the file
// stays as it is.
juce::File withPatternExtension (const juce::File& chosen, const juce::String& patterns);
