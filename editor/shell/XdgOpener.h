#pragma once

#include "shell/DocumentOpener.h"

// Starts the desktop's opener ("xdg-open") with the document's path as its one
// argument: no shell sees the path. The opener runs detached, so the editor
// neither waits for the viewer nor leaves a finished child behind.
class XdgOpener : public DocumentOpener
{
public:
    // The program, found on PATH unless it holds a slash.
    explicit XdgOpener (juce::String program = "xdg-open");

    bool open (const juce::File& document) override;

private:
    juce::String program;
};
