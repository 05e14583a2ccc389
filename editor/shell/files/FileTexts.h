#pragma once

#include <juce_core/juce_core.h>

// What the file parts share of their texts: the choosers' titles and patterns,
// the exit prompt's question, and how a failure names its file and reason.
namespace FileTexts
{
    inline const char* const loadTitle = "Load File";
    inline const char* const saveTitle = "Save File";
    inline const char* const settingsPattern = "*.qz6;*.QZ6";
    inline const char* const factoryPattern = "*.QZF;*.qzf";
    inline const char* const exitQuestion = "Would you like to save the edited Multi and Global settings?";

    // The command's own first line, then the file and the reason; a reason
    // that names the file already stands alone.
    juce::String failureText (const juce::String& first, const juce::File& file, const juce::String& reason);
}
