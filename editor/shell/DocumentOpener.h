#pragma once

#include <juce_core/juce_core.h>

// Opens a document in the desktop's default viewer.
class DocumentOpener
{
public:
    virtual ~DocumentOpener() = default;

    // False when the opener could not be started; says nothing of what it shows.
    virtual bool open (const juce::File& document) = 0;
};
