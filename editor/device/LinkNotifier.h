#pragma once

#include <juce_core/juce_core.h>

// Where the link's own alerts go ("Device is lost.", "Device is busy, please
// restart it and try again."). Called from any thread; must not block.
class LinkNotifier
{
public:
    virtual ~LinkNotifier() = default;
    virtual void showWarning (const juce::String& message) = 0;
};
