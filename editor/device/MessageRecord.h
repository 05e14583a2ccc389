#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

#include "MidiBytes.h"

// One system-exclusive message as received or last sent: the bytes up to the
// final F7 and, once built, the framework message made from them.
struct MessageRecord
{
    std::optional<juce::MidiMessage> midi;
    MidiBytes bytes;
    bool complete = false;        // the stored bytes end with F7
    double timeStamp = 0.0;       // seconds

    bool empty() const noexcept   { return bytes.empty(); }
};

// An incoming message's bytes up to and including its last F7 (the first byte
// alone when there is none), with its time stamp.
MessageRecord captureReply (const juce::MidiMessage& message);

// A record of a message about to be sent. False, and the record left as it
// is, when the bytes do not start with F0.
bool fillFromBytes (MessageRecord& record, const MidiBytes& bytes);

// Makes the framework message from the record's bytes, when it holds any.
void buildMidi (MessageRecord& record);

int messageSize (const MessageRecord& record) noexcept;
