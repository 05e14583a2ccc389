#pragma once

#include "shell/platform/DocumentOpener.h"

// Starts the desktop's opener ("xdg-open") with the document's path as its one
// argument: no shell sees the path. The opener runs in a session of its own,
// away from the editor's terminal; a thread waits for its end, so the editor
// neither waits for the viewer nor leaves a finished child behind. A program
// that cannot be run is a failure at once; one that ends with a non-zero
// status, a failure later.
class XdgOpener : public DocumentOpener
{
public:
    // The program, found on PATH unless it holds a slash.
    explicit XdgOpener (juce::String program = "xdg-open");

    bool open (const juce::File& document, std::function<void()> failedLater) override;

private:
    juce::String program;
};
