#include "SendingJob.h"

#include <juce_core/juce_core.h>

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
    stop();

    {
        const std::lock_guard<std::mutex> guard (lock);
        exitRequested = false;
        finishRequested = false;
    }

    thread = std::thread ([this] { run(); });
}

void SendingJob::stop()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        exitRequested = true;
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
    }

    queued.notify_all();

    if (thread.joinable())
        thread.join();
}

void SendingJob::enqueue (const MidiBytes& message)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        sendQueue.push_back ({ message, juce::Time::getMillisecondCounter() % 100000000u });
    }

    queued.notify_one();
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
            queued.wait (guard, [this] { return exitRequested || finishRequested || (! sendQueue.empty() && canSend()); });

            if (exitRequested || (finishRequested && (sendQueue.empty() || ! canSend())))
                return;

            batch.swap (sendQueue);
            draining.store (true);
        }

        for (const auto& message : batch)
        {
            try
            {
                sendNow (message.bytes);
            }
            catch (...)
            {
                juce::Logger::writeToLog ("a message could not be sent");
            }
        }

        batch.clear();
        draining.store (false);
    }
}
