// The link's reports, passed to the transfers and the surface.
#include "shell/MainComponent.h"

// Each link report is passed on unchanged to the transfers object.
void MainComponent::pop_CallBack (const uint8_t* data, const juce::String& status)          { transfers.multiReceived (data, status); }
void MainComponent::push_CallBack (const juce::String& status)                             { transfers.multiSent (status); }
void MainComponent::pop_finished_CallBack()                                                 { transfers.showMultisReceived(); }
void MainComponent::push_finished_CallBack()                                                { transfers.showMultisSent(); }
void MainComponent::global_pop_finished_CallBack (const uint8_t* data, const juce::String& status)
{
    transfers.globalReceived (data, status);
}
void MainComponent::global_push_finished_CallBack (const juce::String& status)             { transfers.globalSent (status); }
void MainComponent::cancel_CallBack (const juce::String& status)                           { transfers.transferCancelled (status); }
// receiving tells the transfers which direction's progress the value belongs to.
void MainComponent::processBarUpdate (int value, bool receiving)                           { transfers.packagesDone (value, receiving); }

void MainComponent::incoming_CallBack (const MessageRecord& record)
{
    // Incoming device messages reach the surface only in Play Mode; in Edit Mode they are dropped.
    if (playMode)
        surface.handleIncoming (record.bytes);
}

