#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "MessageRecord.h"
#include "SysExCommand.h"

// The last system-exclusive message received and the last message sent with
// "remember", under one lock. The MIDI input thread stores replies; the
// transfers and the mode command wait for them and read them.
class ReplyHolder
{
public:
    // A new reply: it replaces the held one and wakes every waiter.
    void store (MessageRecord reply);

    // A message is on its way: the next reply is awaited from now on.
    void messageSent (const MidiBytes& message, bool remember);

    // Waits up to timeout for a reply since the last messageSent; true when one
    // arrived. Ends early, false, when interrupted() holds.
    bool waitForReply (std::chrono::milliseconds timeout, const std::function<bool()>& interrupted);

    MessageRecord take();           // the held reply; an empty record stays
    MessageRecord current() const;  // a copy of the held reply
    void clear();

    SysExCommand lastSentCommand() const;

    // Flags that interrupt a wait changed.
    void wakeAll();

private:
    mutable std::mutex lock;
    std::condition_variable arrived;
    MessageRecord reply;
    MessageRecord lastSent;
    bool received = false;
};
