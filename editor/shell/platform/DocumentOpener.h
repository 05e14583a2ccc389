#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Opens a document in the desktop's default viewer.
class DocumentOpener
{
public:
    virtual ~DocumentOpener() = default;

    // False when the viewer could not be started. A failure that shows only
    // later (the opener ended with an error) calls failedLater, on the
    // message thread; says nothing of what the viewer shows.
    virtual bool open (const juce::File& document, std::function<void()> failedLater) = 0;
};
