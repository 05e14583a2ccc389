#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "MessageRecord.h"

// The keyboard's system-exclusive messages in the order they arrived, each
// kept with its arrival time until an exchange takes it. The MIDI input
// thread stores them; the transfers and the mode command take them. At most
// `capacity` are kept: a message past that pushes out the oldest (while
// nothing takes them, the keyboard's Play Mode messages pass through too).
class ReplyQueue
{
public:
    using Clock = std::chrono::steady_clock;

    struct Reply
    {
        MessageRecord record;
        Clock::time_point arrived;
    };

    static constexpr size_t capacity = 64;

    void store (MessageRecord record);

    // The oldest message that arrived at `since` or later, taken from the
    // queue together with every older one. Waits for it until the deadline;
    // none then, or as soon as interrupted() holds.
    std::optional<Reply> takeNext (Clock::time_point since, Clock::time_point deadline,
                                   const std::function<bool()>& interrupted);

    void clear();

    // Flags that interrupt a wait changed.
    void wakeAll();

private:
    mutable std::mutex lock;
    std::condition_variable arrived;
    std::deque<Reply> replies;
};
