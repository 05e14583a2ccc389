/*
 * Hands each message to the owner's box under the shared Info or Warning title; when the owner set
 * no outlet, nothing shows.
 */
#include "shell/files/FileMessages.h"

#include "shell/overlay/BoxTitles.h"

void FileMessages::info (const juce::String& message) const
{
    if (outlets.showMessage != nullptr)
        outlets.showMessage (BoxTitle::info, message);
}

void FileMessages::warning (const juce::String& message) const
{
    if (outlets.showMessage != nullptr)
        outlets.showMessage (BoxTitle::warning, message);
}

void FileMessages::warningThen (const juce::String& message, std::function<void()> afterwards) const
{
    if (outlets.showMessageThen != nullptr)
    {
        outlets.showMessageThen (BoxTitle::warning, message, std::move (afterwards));
        return;
    }

    // Without the chained outlet, afterwards runs at once rather than when the box closes.
    warning (message);
    afterwards();
}
