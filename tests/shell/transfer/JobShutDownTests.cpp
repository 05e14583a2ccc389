// The shut-down of the transfer pool's job, against jobs made to take the
// request to end in different ways.
#include <gtest/gtest.h>

#include "shell/transfer/JobShutDown.h"

#include <atomic>
#include <thread>

namespace
{
    using namespace std::chrono_literals;

    struct Case
    {
        const char* job;
        bool hearsTheAsk;           // ends once asked
        int asksItClears;           // asks lost to a transfer starting, as the link's clear does
        std::chrono::milliseconds bound;
        bool linkBroken;            // what the shut-down had to do
    };

    // A job that hears the ask ends long before its bound, however slow the machine.
    const Case cases[] = {
        { "takes the first ask", true, 0, 60s, false },
        { "clears the first ask as a transfer starts", true, 1, 60s, false },
        { "waits for the link's claim, which no ask reaches", false, 0, 100ms, true },
    };
}

TEST (JobShutDown, EveryJobHasEndedWhenItReturns)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.job);

        std::atomic<bool> asked { false }, linkDown { false }, started { false }, ended { false };
        std::atomic<int> asks { 0 };
        int breaks = 0;

        juce::ThreadPool pool (1);
        pool.addJob ([&]
        {
            started = true;
            int cleared = 0;

            while (! linkDown)
            {
                if (asked && cleared < c.asksItClears)
                {
                    asked = false;
                    ++cleared;
                }
                else if (asked && c.hearsTheAsk)
                {
                    break;
                }

                std::this_thread::sleep_for (1ms);
            }

            ended = true;
        });

        while (! started)
            std::this_thread::sleep_for (1ms);

        endJobsWithin (pool, c.bound, [&] { ++asks; asked = true; }, [&] { ++breaks; linkDown = true; });

        EXPECT_TRUE (ended);
        EXPECT_EQ (pool.getNumJobs(), 0);
        EXPECT_EQ (breaks, c.linkBroken ? 1 : 0);
        EXPECT_GE (asks.load(), 1 + c.asksItClears);
    }
}
