/*
 * Turns system-exclusive bytes into records and records into framework messages; received messages
 * are cut back to their last F7, outgoing ones are kept whole.
 */
#include "MessageRecord.h"

#include "SysExCodec.h"

namespace
{
    juce::MidiMessage midiFrom (const MidiBytes& bytes, double timeStamp)
    {
        return juce::MidiMessage (bytes.data(), static_cast<int> (bytes.size()), timeStamp);
    }
}

MessageRecord captureReply (const juce::MidiMessage& message)
{
    MessageRecord record;
    const auto* data = message.getRawData();
    const auto size = static_cast<size_t> (std::max (message.getRawDataSize(), 0));

    if (size > 0)
    {
        auto kept = size;

        // Scanning back from the end, F0 43 10 F7 00 00 keeps 4 bytes; with no F7 only the first
        // byte stays, and the record counts as incomplete.
        while (kept > 1 && data[kept - 1] != SysEx::end)
            --kept;

        record.bytes.assign (data, data + kept);
        record.complete = kept > 1;
    }

    record.timeStamp = message.getTimeStamp();
    return record;
}

bool fillFromBytes (MessageRecord& record, const MidiBytes& bytes)
{
    if (bytes.empty() || bytes.front() != SysEx::start)
        return false;

    record.bytes = bytes;

    if (bytes.back() == SysEx::end)
    {
        record.complete = true;
        // An outgoing record is stamped with the current millisecond counter in seconds; without a
        // final F7 no framework message is made.
        record.midi = midiFrom (bytes, juce::Time::getMillisecondCounter() * 0.001);
    }

    return true;
}

void buildMidi (MessageRecord& record)
{
    if (! record.empty())
        record.midi = midiFrom (record.bytes, record.timeStamp);
}

int messageSize (const MessageRecord& record) noexcept
{
    return static_cast<int> (record.bytes.size());
}
