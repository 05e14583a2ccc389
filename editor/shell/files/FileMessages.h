#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The boxes in which the file parts tell the user what became of a command:
// the owner's message box, titled "Info" or "Warning". Message thread only.
class FileMessages
{
public:
    struct Outlets
    {
        std::function<void (const juce::String& title, const juce::String& message)> showMessage;
        // The same box; afterwards runs once the user has closed it and any
        // box that replaced it. Without it, afterwards runs at once.
        std::function<void (const juce::String& title, const juce::String& message,
                            std::function<void()> afterwards)> showMessageThen;
        // True while no box shows, so that a late failure may show its own.
        std::function<bool()> nothingShown;
    };

    void info (const juce::String& message) const;
    void warning (const juce::String& message) const;
    void warningThen (const juce::String& message, std::function<void()> afterwards) const;

    // Whether the owner says that a box shows, or that none does; neither
    // when it cannot tell.
    bool boxShown() const       { return outlets.nothingShown != nullptr && ! outlets.nothingShown(); }
    bool noBoxShown() const     { return outlets.nothingShown != nullptr && outlets.nothingShown(); }

    Outlets outlets;
};
