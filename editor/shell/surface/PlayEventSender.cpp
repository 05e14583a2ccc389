/*
 * Runs a PlayEventThrottle on a worker thread. The thread polls the throttle, sends whatever is
 * due with the lock released, then sleeps on a condition variable until the next due time, waiting
 * at most linkCheckMs. Surface changes go through update, which feeds the throttle under the same
 * lock and wakes the thread only when the new due time falls before its planned wake-up. The
 * running, stopping, woken and sleeping flags and sleepUntilMs are all guarded by lock.
 */
#include "shell/surface/PlayEventSender.h"

#include <algorithm>
#include <chrono>

PlayEventSender::PlayEventSender (SendFunction sendFunction, Flag playModeFlag, Flag connectedFlag,
                                  PlaySendTimings t, Clock clockFunction)
    : send (std::move (sendFunction)),
      playMode (std::move (playModeFlag)),
      connected (std::move (connectedFlag)),
      timings (t),
      clock (clockFunction != nullptr ? std::move (clockFunction) : Clock (&PlayEventSender::steadyMilliseconds)),
      throttle (t)
{
}

PlayEventSender::~PlayEventSender()
{
    stop();
}

uint32_t PlayEventSender::steadyMilliseconds() noexcept
{
    using namespace std::chrono;
    return (uint32_t) duration_cast<milliseconds> (steady_clock::now().time_since_epoch()).count();
}

void PlayEventSender::start()
{
    // A thread that ended on its own after a lost link has cleared running but is still joinable;
    // it is moved out here and joined outside the lock before a new thread starts.
    std::thread ended;

    {
        std::lock_guard<std::mutex> guard (lock);

        if (running)
            return;

        running = true;
        stopping = false;
        ended = std::move (worker);
    }

    if (ended.joinable())
        ended.join();

    // Assigned outside the lock; this relies on start and stop being called from one thread.
    worker = std::thread ([this] { run(); });
}

void PlayEventSender::stop()
{
    {
        std::lock_guard<std::mutex> guard (lock);
        // stopping stays set after the thread ends until the next start clears it.
        stopping = true;
    }

    wakeUp.notify_all();

    if (worker.joinable())
        worker.join();

    std::lock_guard<std::mutex> guard (lock);
    running = false;
}

bool PlayEventSender::isRunning() const
{
    std::lock_guard<std::mutex> guard (lock);
    return running;
}

template <typename Change>
void PlayEventSender::update (Change change)
{
    std::unique_lock<std::mutex> guard (lock);
    // The time is read under the lock, so it is ordered with the thread's own reads of the clock.
    const auto nowMs = clock();
    const auto dueInMs = change (nowMs);

    // Nothing new to wait for, or the thread looks again by then anyway.
    if (! dueInMs.has_value())
        return;

    // The difference is signed, so comparisons still work after the counter wraps. If the thread
    // sleeps until 1000 and the time is 900, a change due in 150 (at 1050) needs no wake, but one
    // due in 50 (at 950) does.
    if (sleeping && (int32_t) (sleepUntilMs - (nowMs + *dueInMs)) <= 0)
        return;

    // Also set while the thread is sending rather than sleeping, so it polls again before it
    // sleeps.
    woken = true;
    guard.unlock();
    wakeUp.notify_one();
}

void PlayEventSender::controlChanged (int controlId, int value)
{
    update ([&] (uint32_t now) { return throttle.controlChanged (controlId, value, now); });
}

void PlayEventSender::pitchXChanged (int value)
{
    update ([&] (uint32_t now) { return throttle.pitchChanged (PlayEventThrottle::Axis::x, value, now); });
}

void PlayEventSender::pitchYChanged (int value)
{
    update ([&] (uint32_t now) { return throttle.pitchChanged (PlayEventThrottle::Axis::y, value, now); });
}

void PlayEventSender::wake()
{
    {
        std::lock_guard<std::mutex> guard (lock);
        woken = true;
    }

    wakeUp.notify_one();
}

void PlayEventSender::run()
{
    std::unique_lock<std::mutex> guard (lock);

    for (;;)
    {
        // Checked under the lock, so a start() that finds the thread still
        // running can rely on it to go on.
        if (stopping || ! connected())
            break;

        // Cleared before the poll, so only changes made after this point can set it again.
        woken = false;
        const auto nowMs = clock();
        const auto pass = throttle.poll (nowMs, playMode());

        if (pass.count > 0)
        {
            // Released while sending, so changes and stop do not wait for send to finish.
            guard.unlock();

            for (int i = 0; i < pass.count; ++i)
            {
                const auto& event = pass.events[(size_t) i];
                send (event.kind, event.param, event.value);
            }

            guard.lock();
        }

        // A change while sending has set woken: look again at once.
        if (woken)
            continue;

        // Capped so that connected is checked at least every linkCheckMs; with nothing pending,
        // the wait is exactly linkCheckMs.
        const auto waitMs = std::min (pass.wakeInMs.value_or (timings.linkCheckMs), timings.linkCheckMs);
        sleeping = true;
        // Recorded for update, which compares new due times against it.
        sleepUntilMs = nowMs + waitMs;
        // The predicate stops a spurious wakeup from ending the sleep early.
        wakeUp.wait_for (guard, std::chrono::milliseconds (waitMs), [this] { return stopping || woken; });
        sleeping = false;
    }

    // Cleared under the lock, so isRunning reports false once the link is lost.
    running = false;
}
