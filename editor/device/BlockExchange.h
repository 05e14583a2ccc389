#pragma once

#include <juce_core/juce_core.h>

#include "MessageRecord.h"
#include "SysExCommand.h"

// What a transfer does after one reply wait.
struct ExchangeStep
{
    int progress = -1;          // reported first, when 0 or more
    MidiBytes message;          // then sent and remembered, when not empty
    bool finished = false;
    juce::String status;        // when finished: "ok" or the failure text
    MidiBytes data;             // a reception's block, with "ok"

    bool succeeded() const      { return finished && status == "ok"; }
};

// One request-header-packages-end exchange with the keyboard as a state
// machine: it decides, the link sends, waits and reports. No threads, no time.
class BlockExchange
{
public:
    virtual ~BlockExchange() = default;

    virtual MidiBytes start() = 0;                    // the request
    virtual ExchangeStep onTimeout() = 0;             // no answer in time
    virtual ExchangeStep onAnswer (MessageRecord answer, SysExCommand lastSent) = 0;

    virtual MidiBytes cancelMessage() const = 0;
    virtual bool receiving() const = 0;

    // Frees the packages once the owner has taken the result.
    virtual void clearPackages() = 0;
};

enum class BlockKind { global, multi };
