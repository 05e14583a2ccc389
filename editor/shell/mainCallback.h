#pragma once

#include <juce_core/juce_core.h>

// What the connect dialog asks of the main component.
class mainCallback
{
public:
    virtual ~mainCallback() = default;

    // Connects to that output port; called on the dialog's worker thread.
    // True when the link is up afterwards.
    virtual bool connectDevice (int outputIndex) = 0;

    // Lets the component and its children take mouse clicks again; returns false.
    virtual bool enableMouseClicks() = 0;

    // The message box over the editor. Message thread only.
    virtual void showMessageWindow (const juce::String& title, const juce::String& message) = 0;

    // True when no message, wait or progress box is shown.
    virtual bool isOverlayClosed() const = 0;
};
