#pragma once

#include <juce_core/juce_core.h>

#include "shell/files/EditKeeping.h"

// The line told on standard error when the editor ends without asking (a
// signal, the display's end), where nobody may see its window: why it ends
// and what became of the edits.
juce::String quitNotice (const juce::String& applicationName, const juce::String& why,
                         const EditKeeping::KeptEdits& kept, const juce::File& workingCopy);
