#pragma once

#include <juce_core/juce_core.h>

// Replaces the target's whole content as a careful editor does: a symbolic
// link is followed and its target replaced; the new bytes go to a temporary
// file in the target's folder, which gets the old file's mode and owner, is
// synced and renamed over the target; then the folder is synced. A file
// without write permission is refused, never replaced. The temporary file
// has no name until it is complete (where the file system allows), so an
// interruption leaves nothing behind; a named one left by a kill is
// removed by the next save beside it or by removeLeftoverTemporaries.
// On failure the old file is as it was and the result says why, in the
// user's words.
juce::Result replaceFileContent (const juce::File& target, const void* data, size_t size);

// True for the name of one of this program's temporary files.
bool isLeftoverTemporary (const juce::String& fileName);

// Removes this program's temporary files from the folder; how many went.
int removeLeftoverTemporaries (const juce::File& folder);

// Reads at most maxBytes from the start of the file; empty when it cannot be opened.
juce::MemoryBlock readFileStart (const juce::File& file, size_t maxBytes);

// Reads the whole file; why not, in the user's words, when it cannot.
juce::Result readWholeFile (const juce::File& file, juce::MemoryBlock& bytes);
