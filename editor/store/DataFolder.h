#pragma once

#include <juce_core/juce_core.h>

// The editor's own folder for the working copy and the exported manual:
// $XDG_DATA_HOME/qz61 when that variable holds an absolute path, else
// ~/.local/share/qz61. The one place that resolves it.
namespace DataFolder
{
    // The folder, whether or not it exists yet.
    juce::File location();

    // The folder, created with mode 0700 when missing; why not when it cannot be made.
    juce::Result ensureExists();
    // The same for a folder resolved before, as on a thread that must not read the environment.
    juce::Result ensureExists (const juce::File& folder);

    juce::File workingCopy();    // "Temp_Config"
    juce::File manual();         // "Varnholt_QZ61Editor_Owner's Manual.pdf"
}
