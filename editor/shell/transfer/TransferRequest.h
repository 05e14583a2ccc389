#pragma once

#include <juce_core/juce_core.h>

#include "store/SettingsImage.h"

#include <memory>

enum class TransferKind { pushGlobal, pushMultis, pushBoth, popGlobal, popMultis };

// What a transfer job does, fixed when it is queued.
struct TransferRequest
{
    TransferKind kind = TransferKind::pushGlobal;
    bool allMultis = false;
    int current = 0;                              // the multi of the visible panel
    bool sendFactoryMulti = false;                // develop mode
    bool playMode = false;                        // the mode a stalled keyboard is put back into
    std::shared_ptr<const SettingsImage> image;   // what a send sends
};

// How a job ended: one message, shown when the end reaches the message thread.
struct TransferEnd
{
    TransferKind kind = TransferKind::pushGlobal;
    bool cancelled = false;
    bool received = false;      // settings arrived: the pages show them
    juce::String message;
};
