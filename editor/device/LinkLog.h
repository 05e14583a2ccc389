#pragma once

#include <juce_core/juce_core.h>

// The link's debug lines: to the logger that a test or a tool has set, else
// to the debug output of a debug build only, so that a user's terminal stays
// quiet while the keyboard is connected.
namespace LinkLog
{
    inline void write (const juce::String& line)
    {
        if (juce::Logger::getCurrentLogger() != nullptr)
        {
            juce::Logger::writeToLog (line);
            return;
        }

        DBG (line);
        juce::ignoreUnused (line);
    }
}
