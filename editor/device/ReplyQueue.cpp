/*
 * Buffers arriving replies with their arrival times in a bounded queue that hands out the oldest
 * first. store appends and wakes waiters, and takeNext discards entries older than since before it
 * hands out the oldest one left.
 */
#include "ReplyQueue.h"

void ReplyQueue::store (MessageRecord record)
{
    const auto now = Clock::now();

    {
        const std::lock_guard<std::mutex> guard (lock);

        if (replies.size() >= capacity)
            replies.pop_front();

        replies.push_back ({ std::move (record), now });
    }

    arrived.notify_all();
}

std::optional<ReplyQueue::Reply> ReplyQueue::takeNext (Clock::time_point since, Clock::time_point deadline,
                                                       const std::function<bool()>& interrupted)
{
    std::unique_lock<std::mutex> guard (lock);

    const auto dropOlder = [&]
    {
        while (! replies.empty() && replies.front().arrived < since)
            replies.pop_front();

        return ! replies.empty();
    };

    // wait_until gives false on timeout; the empty check covers a wake by interrupted() with
    // nothing queued.
    if (! arrived.wait_until (guard, deadline, [&] { return dropOlder() || interrupted(); }) || replies.empty())
        return std::nullopt;

    auto next = std::move (replies.front());
    replies.pop_front();
    return next;
}

void ReplyQueue::clear()
{
    const std::lock_guard<std::mutex> guard (lock);
    replies.clear();
}

void ReplyQueue::wakeAll()
{
    {
        // An empty lock scope orders flag changes before the notify, so no waiter misses it.
        const std::lock_guard<std::mutex> guard (lock);
    }

    arrived.notify_all();
}
