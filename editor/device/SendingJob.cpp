/*
 * Sends outgoing messages either directly on the caller's thread or from a worker that empties a
 * queue, never both at once. The draining flag marks whichever path is sending and is set and
 * cleared under the lock. A message that arrives while something is queued or being sent is queued
 * behind it, which keeps the order.
 */
#include "SendingJob.h"

#include <juce_core/juce_core.h>

#include "LinkLog.h"

SendingJob::SendingJob (SendFunction send, std::function<bool()> sendAllowed)
    : sendNow (std::move (send)), canSend (std::move (sendAllowed))
{
}

SendingJob::~SendingJob()
{
    stop();
}

void SendingJob::start()
{
    // Joins any earlier thread first, so a restart never leaves two workers.
    stop();

    {
        const std::lock_guard<std::mutex> guard (lock);
        exitRequested = false;
        finishRequested = false;
        running = true;
    }

    thread = std::thread ([this] { run(); });
}

void SendingJob::stop()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        exitRequested = true;
        running = false;
    }

    queued.notify_all();

    if (thread.joinable())
        thread.join();
}

void SendingJob::finish()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        finishRequested = true;
        running = false;
    }

    queued.notify_all();

    if (thread.joinable())
        thread.join();
}

void SendingJob::enqueue (const MidiBytes& message)
{
    {
        std::unique_lock<std::mutex> guard (lock);

        if (! running || ! sendQueue.empty() || draining.load() || ! canSend())
        {
            sendQueue.push_back ({ message, juce::Time::getMillisecondCounter() % 100000000u });
            guard.unlock();
            queued.notify_one();
            return;
        }

        // This caller holds the output until its message is out; whatever
        // comes meanwhile queues behind it.
        draining.store (true);
    }

    // Sent outside the lock, so other callers meanwhile queue instead of waiting on the output.
    sendSafely (message);
    bool jobWaits = false;

    {
        const std::lock_guard<std::mutex> guard (lock);
        draining.store (false);
        // A queue built up meanwhile, or a pending finish, needs the worker awake.
        jobWaits = ! sendQueue.empty() || finishRequested;
    }

    // The thread is woken only when it has something to do.
    if (jobWaits)
        queued.notify_all();
}

void SendingJob::sendSafely (const MidiBytes& message)
{
    try
    {
        sendNow (message);
    }
    catch (...)
    {
        LinkLog::write ("a message could not be sent");
    }
}

void SendingJob::wake()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
    }

    queued.notify_all();
}

void SendingJob::run()
{
    std::vector<SaveDMessageForSend> batch;

    for (;;)
    {
        {
            std::unique_lock<std::mutex> guard (lock);
            queued.wait (guard, [this] { return exitRequested || finishRequested || (! sendQueue.empty() && ! draining.load() && canSend()); });

            // On finish during a direct send, waits for that send to end and checks again, so its
            // message goes out before the last batch.
            if (finishRequested && draining.load())
            {
                queued.wait (guard, [this] { return exitRequested || ! draining.load(); });
                continue;
            }

            // finish ends without sending when canSend() is false; stop ends even with messages
            // queued.
            if (exitRequested || (finishRequested && (sendQueue.empty() || ! canSend())))
                return;

            batch.swap (sendQueue);
            // Set before the lock is released, so enqueue queues rather than sending ahead of this
            // batch.
            draining.store (true);
        }

        for (const auto& message : batch)
            sendSafely (message.bytes);

        batch.clear();

        {
            const std::lock_guard<std::mutex> guard (lock);
            draining.store (false);
        }
    }
}
