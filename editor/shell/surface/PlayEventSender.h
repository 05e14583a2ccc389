#pragma once

#include "shell/surface/PlayEventThrottle.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// Sends the Play Mode surface's throttled events from a thread of its own.
// The thread sleeps while nothing is pending: it wakes for a change, for the
// next send its throttle asks for, and every linkCheckMs to look at the link.
// It ends when stopped or when it finds the link not connected.
class PlayEventSender
{
public:
    using SendFunction = std::function<void (int kind, int param, int value)>;
    using Flag = std::function<bool()>;
    using Clock = std::function<uint32_t()>;

    // send is called on the sender's thread, never under its lock. playMode
    // and connected are read under its lock: they must only read flags.
    // Without a clock, a steady millisecond counter is used.
    PlayEventSender (SendFunction send, Flag playMode, Flag connected,
                     PlaySendTimings timings = {}, Clock clock = {});

    // Stops and joins the thread.
    ~PlayEventSender();

    // Starts the thread unless it runs. start and stop are called from one
    // thread (the message thread).
    void start();

    // Ends the thread and waits for it; returns once any send under way is done.
    void stop();

    bool isRunning() const;

    // Changes from the surface; any thread.
    void controlChanged (int controlId, int value);
    void pitchXChanged (int value);
    void pitchYChanged (int value);

    // Makes the thread look again now: call after Play Mode has been entered.
    void wake();

    // A millisecond counter of the steady clock, wrapping.
    static uint32_t steadyMilliseconds() noexcept;

private:
    void run();
    template <typename Change> void update (Change change);

    const SendFunction send;
    const Flag playMode;
    const Flag connected;
    const PlaySendTimings timings;
    const Clock clock;

    mutable std::mutex lock;
    std::condition_variable wakeUp;
    PlayEventThrottle throttle;
    bool running = false;
    bool stopping = false;
    bool woken = false;
    bool sleeping = false;
    uint32_t sleepUntilMs = 0;      // while sleeping: when the thread looks again by itself
    std::thread worker;
};
