/*
 * Joins the bytes the transport reads into whole messages for the listener, and keeps answers in a
 * time-ordered queue until the transport's writing thread takes them once due. heard() runs only
 * on the reading thread and so works on the partial message without a lock. deliver() may come
 * from any thread and wakes a writer blocked in waitForDue(). stopDeliveries() ends that wait for
 * good.
 */
#include "StreamKeyboardLine.h"

#include <algorithm>
#include <vector>

void StreamKeyboardLine::listen (Listener newListener)
{
    const std::lock_guard<std::mutex> guard (listenerLock);
    listener = std::move (newListener);
}

void StreamKeyboardLine::stopListening()
{
    const std::lock_guard<std::mutex> guard (listenerLock);
    listener = nullptr;
}

void StreamKeyboardLine::deliver (MidiBytes bytes, Clock::time_point due)
{
    {
        const std::lock_guard<std::mutex> guard (queueLock);
        pending.emplace (due, std::move (bytes));    // after those due at the same time
    }

    queued.notify_all();
}

//==============================================================================
void StreamKeyboardLine::heard (const unsigned char* bytes, size_t size)
{
    std::vector<MidiBytes> whole;

    for (size_t i = 0; i < size; ++i)
    {
        const auto byte = bytes[i];

        // An F0 restarts the partial message, so a message left unfinished is dropped when the
        // next one begins. Pieces F0 01 and then 02 F7, in two calls, give one message F0 01 02
        // F7.
        if (byte == sysExStart)
            partial.assign (1, byte);
        else if (! partial.empty())
            partial.push_back (byte);
        else
            whole.push_back ({ byte });

        // A lone F7 outside a message was already sent on as a one-byte message, since the partial
        // message is empty.
        if (byte == sysExEnd && ! partial.empty())
        {
            whole.push_back (std::move (partial));
            partial.clear();
        }
    }

    const std::lock_guard<std::mutex> guard (listenerLock);

    if (listener != nullptr)
        for (const auto& message : whole)
            listener (message);
}

void StreamKeyboardLine::forgetPartMessage()
{
    partial.clear();
}

//==============================================================================
bool StreamKeyboardLine::takeDue (MidiBytes& into, Clock::time_point& next)
{
    const std::lock_guard<std::mutex> guard (queueLock);

    if (pending.empty())
        return false;

    if (pending.begin()->first > Clock::now())
    {
        // Moves `next` only earlier, so a deadline the caller already holds is kept.
        next = std::min (next, pending.begin()->first);
        return false;
    }

    into = std::move (pending.begin()->second);
    pending.erase (pending.begin());
    return true;
}

bool StreamKeyboardLine::waitForDue (MidiBytes& into)
{
    std::unique_lock<std::mutex> guard (queueLock);

    while (! stopped)
    {
        if (pending.empty())
        {
            queued.wait (guard);
            continue;
        }

        const auto due = pending.begin()->first;

        if (Clock::now() < due)
        {
            // A deliver() may wake this early with an answer due sooner, so the loop rereads the
            // queue's first answer each time.
            queued.wait_until (guard, due);
            continue;
        }

        into = std::move (pending.begin()->second);
        pending.erase (pending.begin());
        return true;
    }

    return false;
}

void StreamKeyboardLine::stopDeliveries()
{
    {
        const std::lock_guard<std::mutex> guard (queueLock);
        // Set under the queue's lock so a waiter cannot miss it between its check and its wait.
        stopped = true;
    }

    queued.notify_all();
}
