#pragma once

#include <juce_core/juce_core.h>

// A file operation's failure in the user's words, from the system's error number.
namespace FileProblem
{
    // What went wrong when writing into the folder, as one sentence: "The disk
    // is full.", "You may not write in <folder>." ...
    juce::String writeReason (int error, const juce::File& folder);

    // The same when reading the file.
    juce::String readReason (int error, const juce::File& file);

    // A path as the user would type it, the home folder as "~".
    juce::String pathForUser (const juce::File& file);
}
