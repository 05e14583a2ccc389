/*
 * Keeps one received reply and one remembered outgoing message under a single mutex, with a
 * condition variable for waiters. messageSent clears the received flag and store sets it, so
 * waitForReply reports only a reply that arrived after the latest messageSent. A caller must
 * therefore call messageSent before it waits.
 */
#include "ReplyHolder.h"

#include "ReplyReader.h"

void ReplyHolder::store (MessageRecord newReply)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        reply = std::move (newReply);
        received = true;
    }

    arrived.notify_all();
}

void ReplyHolder::messageSent (const MidiBytes& message, bool remember)
{
    const std::lock_guard<std::mutex> guard (lock);
    received = false;

    if (remember)
    {
        // A message that does not start with F0 leaves an empty record: no reply matches it.
        lastSent = {};
        fillFromBytes (lastSent, message);
    }
}

bool ReplyHolder::waitForReply (std::chrono::milliseconds timeout, const std::function<bool()>& interrupted)
{
    std::unique_lock<std::mutex> guard (lock);
    arrived.wait_for (guard, timeout, [&] { return received || interrupted(); });
    return received;
}

MessageRecord ReplyHolder::take()
{
    const std::lock_guard<std::mutex> guard (lock);
    return std::exchange (reply, MessageRecord {});
}

MessageRecord ReplyHolder::current() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return reply;
}

void ReplyHolder::clear()
{
    const std::lock_guard<std::mutex> guard (lock);
    reply = {};
}

SysExCommand ReplyHolder::lastSentCommand() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return replyCommand (lastSent);
}

void ReplyHolder::wakeAll()
{
    {
        // Taking the lock once orders any flag change before the notify, so a waiter between its
        // predicate check and sleeping cannot miss it.
        const std::lock_guard<std::mutex> guard (lock);
    }

    arrived.notify_all();
}
