/*
 * Keeps every warning in a string array under a mutex; showWarning may run on any thread, and
 * warnings() returns a copy.
 */
#pragma once

#include <mutex>

#include "device/LinkNotifier.h"

// Keeps every warning the link shows.
class RecordingNotifier final : public LinkNotifier
{
public:
    void showWarning (const juce::String& message) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        shown.add (message);
    }

    juce::StringArray warnings() const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return shown;
    }

private:
    mutable std::mutex lock;
    juce::StringArray shown;
};
