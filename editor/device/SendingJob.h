#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "SaveDMessageForSend.h"

// Hands messages to the output in the order they came, on a thread of its own.
// It takes the whole queue out under the lock and sends outside it, so
// queueing never waits for the output. A message that finds nothing queued
// and nothing being sent goes out at once on the caller's thread instead,
// saving a thread hand-off on every message of an exchange. Messages wait
// while canSend() is false or the thread is not running.
class SendingJob
{
public:
    using SendFunction = std::function<void (const MidiBytes&)>;

    SendingJob (SendFunction sendNow, std::function<bool()> canSend);
    ~SendingJob();

    void start();       // (re)starts the thread
    void stop();        // ends and joins it; what is still queued stays queued
    void finish();      // sends what is queued, if it can go now, then ends and joins the thread

    // Sends at once when it can, else queues.
    void enqueue (const MidiBytes& message);
    bool isDraining() const noexcept    { return draining.load(); }

    // canSend() may have changed.
    void wake();

private:
    void run();
    void sendSafely (const MidiBytes& message);

    const SendFunction sendNow;
    const std::function<bool()> canSend;

    std::mutex lock;
    std::condition_variable queued;
    std::vector<SaveDMessageForSend> sendQueue;
    bool exitRequested = false;
    bool finishRequested = false;
    bool running = false;           // the thread runs and takes messages
    std::atomic<bool> draining { false };
    std::thread thread;
};
