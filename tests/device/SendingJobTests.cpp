/*
 * Checks SendingJob, which takes a send function and a predicate saying whether messages may go
 * now. The tests drive it with start, enqueue, wake and finish. They watch the Output double,
 * which records each message and the thread it arrived on. Together they pin four rules: a message
 * that finds the output free goes out at once on the caller's thread, others wait for start or the
 * predicate, each sender's order holds under concurrency, and finish sends what is queued.
 */
#include <gtest/gtest.h>

#include "device/SendingJob.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace
{
    // The output: records what arrives, on which thread, and fails when two
    // sends overlap.
    struct Output
    {
        void send (const MidiBytes& bytes)
        {
            // exchange returns the old flag, so a second thread entering before the first leaves
            // sees true and fails.
            EXPECT_FALSE (inSend.exchange (true)) << "two sends at once";
            {
                const std::lock_guard<std::mutex> guard (lock);
                sent.push_back (bytes);
                threads.push_back (std::this_thread::get_id());
            }
            changed.notify_all();
            inSend = false;
        }

        bool waitFor (size_t count, std::chrono::milliseconds timeout = 5s)
        {
            std::unique_lock<std::mutex> guard (lock);
            // The predicate form rechecks the count after every wake-up, so a count already
            // reached returns true at once.
            return changed.wait_for (guard, timeout, [&] { return sent.size() >= count; });
        }

        std::vector<MidiBytes> sentSoFar()
        {
            const std::lock_guard<std::mutex> guard (lock);
            return sent;
        }

        std::mutex lock;
        std::condition_variable changed;
        std::vector<MidiBytes> sent;
        std::vector<std::thread::id> threads;
        std::atomic<bool> inSend { false };
    };

    MidiBytes message (int sender, int number)
    {
        // A system exclusive frame whose data bytes name sender and number; both stay below 128,
        // as MIDI data bytes must.
        return { 0xf0, static_cast<uint8_t> (sender), static_cast<uint8_t> (number), 0xf7 };
    }
}

TEST (SendingJob, AMessageThatFindsTheOutputFreeGoesOutOnTheCallersThread)
{
    Output output;
    std::atomic<bool> allowed { true };
    SendingJob job ([&] (const MidiBytes& m) { output.send (m); }, [&] { return allowed.load(); });
    job.start();

    job.enqueue (message (0, 1));
    ASSERT_EQ (output.sentSoFar().size(), 1u);
    EXPECT_EQ (output.threads[0], std::this_thread::get_id());
    EXPECT_FALSE (job.isDraining());
}

TEST (SendingJob, MessagesWaitWhileTheyMayNotGoOrTheThreadIsNotRunning)
{
    Output output;
    std::atomic<bool> allowed { true };
    SendingJob job ([&] (const MidiBytes& m) { output.send (m); }, [&] { return allowed.load(); });

    job.enqueue (message (0, 1));      // not started: it waits
    job.start();
    ASSERT_TRUE (output.waitFor (1));

    allowed = false;
    job.enqueue (message (0, 2));
    job.enqueue (message (0, 3));
    // Only gives a wrongly sending job time to show itself; nothing may arrive in these 20 ms.
    std::this_thread::sleep_for (20ms);
    EXPECT_EQ (output.sentSoFar().size(), 1u);

    allowed = true;
    job.enqueue (message (0, 4));      // behind the two that wait
    // wake is called after lifting the block; message 4 must still follow 2 and 3.
    job.wake();
    ASSERT_TRUE (output.waitFor (4));
    EXPECT_EQ (output.sentSoFar(), (std::vector<MidiBytes> { message (0, 1), message (0, 2), message (0, 3), message (0, 4) }));
}

TEST (SendingJob, EverySendersMessagesArriveOnceInTheirOrderAndNeverTwoSendsAtOnce)
{
    constexpr int senders = 4, perSender = 300;
    Output output;
    SendingJob job ([&] (const MidiBytes& m) { output.send (m); }, [] { return true; });
    job.start();

    std::vector<std::thread> threads;

    for (int s = 0; s < senders; ++s)
        threads.emplace_back ([&job, s]
        {
            for (int n = 0; n < perSender; ++n)
                job.enqueue (message (s, n % 128));
        });

    for (auto& t : threads)
        t.join();

    ASSERT_TRUE (output.waitFor (senders * perSender));
    std::map<int, int> next;

    for (const auto& m : output.sentSoFar())
    {
        // One counter per sender, zero at its first message; sender 2's message n = 129 carries 1
        // and must be its 130th arrival.
        auto& expected = next[m[1]];
        EXPECT_EQ (m[2], expected % 128) << "sender " << int (m[1]);
        ++expected;
    }

    for (int s = 0; s < senders; ++s)
        EXPECT_EQ (next[s], perSender);
}

TEST (SendingJob, FinishSendsWhatIsQueuedThenEnds)
{
    Output output;
    std::atomic<bool> allowed { false };
    SendingJob job ([&] (const MidiBytes& m) { output.send (m); }, [&] { return allowed.load(); });
    job.start();

    job.enqueue (message (0, 1));
    job.enqueue (message (0, 2));
    allowed = true;
    // finish must have sent both before it returns, since the check below does not wait.
    job.finish();

    EXPECT_EQ (output.sentSoFar(), (std::vector<MidiBytes> { message (0, 1), message (0, 2) }));

    // Once ended, messages wait for the next start.
    job.enqueue (message (0, 3));
    EXPECT_EQ (output.sentSoFar().size(), 2u);
}
