#pragma once

#include <juce_core/juce_core.h>

#include "MessageRecord.h"
#include "SysExCommand.h"

// What a transfer does after one reply wait. A step without a message and
// not finished waits on for the answer still due, until the same deadline.
struct ExchangeStep
{
    int progress = -1;          // reported first, when 0 or more
    MidiBytes message;          // then sent, when not empty: its answer is awaited from now
    bool finished = false;
    juce::String status;        // when finished: "ok" or the failure text
    MidiBytes data;             // a reception's block, with "ok"

    bool succeeded() const      { return finished && status == "ok"; }
};

// One request-header-packages-end exchange with the keyboard as a state
// machine: it decides, the link sends, waits and reports. No threads, no time.
//
// Every message the exchange sends draws at most one answer, and answers come
// in the order of the messages they answer; an answer may come after its wait
// was given up, when the message has gone out again. So an exchange counts the
// messages it sent, and the link tells it how many had gone out when an
// answer arrived: none sent later can be what that answer answers.
class BlockExchange
{
public:
    virtual ~BlockExchange() = default;

    virtual MidiBytes start() = 0;                    // the request
    virtual ExchangeStep onTimeout() = 0;             // no answer in time
    // The keyboard's next message; sentBefore: this exchange's messages that
    // had been handed out when it arrived (the request is the first).
    virtual ExchangeStep onAnswer (MessageRecord answer, int sentBefore) = 0;

    virtual MidiBytes cancelMessage() const = 0;
};

enum class BlockKind { global, multi };
