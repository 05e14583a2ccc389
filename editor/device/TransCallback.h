#pragma once

#include <juce_core/juce_core.h>

#include "MessageRecord.h"

// How the link reports to its owner. Transfers report on the thread that runs
// them, before they return; incoming messages arrive on the MIDI input thread.
// Status texts are "ok" for success, else the text to show to the user.
class TransCallback
{
public:
    virtual ~TransCallback() = default;

    // A multi received: 8192 bytes with "ok", else nullptr. Valid during the call only.
    virtual void pop_CallBack (const uint8_t* data, const juce::String& status) = 0;
    virtual void push_CallBack (const juce::String& status) = 0;

    // Completions of the owner's own jobs; the link never calls them.
    virtual void pop_finished_CallBack() = 0;
    virtual void push_finished_CallBack() = 0;

    // Every system-exclusive message received; the record is the callee's copy for the call.
    virtual void incoming_CallBack (const MessageRecord& record) = 0;

    // The global block received: its first 128 bytes with "ok", else nullptr.
    virtual void global_pop_finished_CallBack (const uint8_t* data, const juce::String& status) = 0;
    virtual void global_push_finished_CallBack (const juce::String& status) = 0;

    // A transfer ended by the user's cancel, instead of its result report.
    virtual void cancel_CallBack (const juce::String& status) = 0;

    // Sends: packages acknowledged (0 to the package count); receptions: packages collected.
    virtual void processBarUpdate (int value, bool receiving) = 0;

    // Not called by the link.
    virtual void showMessage (const juce::String& title, const juce::String& message) = 0;
};
