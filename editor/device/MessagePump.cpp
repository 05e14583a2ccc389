/*
 * A shared list of receivers, held weakly by each handle, lets a handle end its entry even after
 * the pump is gone. One mutex guards the list and the closed flag and is held through every
 * delivery, which is how end() and close() wait for a delivery under way.
 */
#include "MessagePump.h"

MessagePump::Subscription::Subscription (Subscription&& other) noexcept
    : receivers (std::exchange (other.receivers, {})), entry (other.entry)
{
}

MessagePump::Subscription& MessagePump::Subscription::operator= (Subscription&& other) noexcept
{
    if (this != &other)
    {
        end();
        receivers = std::exchange (other.receivers, {});
        entry = other.entry;
    }

    return *this;
}

void MessagePump::Subscription::end()
{
    // The exchange empties the handle first, so a second end(), or the destructor after end(),
    // erases nothing.
    if (auto owner = std::exchange (receivers, {}).lock())
    {
        const std::lock_guard<std::mutex> guard (owner->lock);
        owner->list.erase (entry);
    }
}

MessagePump::Subscription MessagePump::subscribe (Receiver receiver)
{
    const std::lock_guard<std::mutex> guard (receivers->lock);
    receivers->list.push_back (std::move (receiver));
    // A std::list iterator stays valid while other entries come and go, so the handle can erase
    // exactly this entry later.
    return Subscription (receivers, std::prev (receivers->list.end()));
}

void MessagePump::close()
{
    const std::lock_guard<std::mutex> guard (receivers->lock);
    receivers->closed = true;
}

void MessagePump::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    if (! message.isSysEx())
        return;

    // The record is built once, before the lock, and the same one goes to every subscriber.
    const auto record = captureReply (message);
    const std::lock_guard<std::mutex> guard (receivers->lock);

    if (receivers->closed)
        return;

    for (auto& receiver : receivers->list)
        receiver (record);
}
