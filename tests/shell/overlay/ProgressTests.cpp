/*
 * Tests ProgressWatch, which runs on its own thread and calls a stall report when recorded
 * progress has not moved by a whole percent within its period, and ProcessComponent, the progress
 * box that owns such a watch and passes stalls and Cancel clicks to onFinish. StallCounter turns
 * each report into an atomic count that the test thread polls. The watch tests rely on real sleeps
 * measured against periods of 100 to 300 ms, so their timing margins matter. The box tests pump
 * the message loop so that posted reports get delivered.
 */
#include <gtest/gtest.h>

#include "shell/overlay/ProcessComponent.h"
#include "shell/overlay/ProgressWatch.h"
#include "support/MessageLoop.h"
#include "support/PollUntil.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

namespace
{
    struct StallCounter
    {
        // Atomic because the report runs on the watch's thread while the test thread reads the
        // count.
        std::atomic<int> stalls { 0 };
        // The lambda captures this, so the counter must outlive the watch; every test declares the
        // counter before the watch, so it is destroyed after it.
        std::function<void()> report() { return [this] { ++stalls; }; }
    };
}

TEST (ProgressWatch, WholePercentsTruncateTowardZero)
{
    struct Case { double fraction; int percent; };
    // Truncation, not rounding: 0.509 gives 50 rather than 51, and 0.999 gives 99; -0.005 gives 0
    // rather than -1, so the cut goes toward zero on both sides.
    const Case cases[] = { { 0.0, 0 }, { 0.509, 50 }, { 0.501, 50 }, { 0.999, 99 }, { 1.0, 100 }, { -1.0, -100 }, { -0.005, 0 } };

    for (const auto& c : cases)
        EXPECT_EQ (ProgressWatch::wholePercent (c.fraction), c.percent) << c.fraction;
}

TEST (ProgressWatch, ReportsOneStallWhenNothingMoves)
{
    StallCounter counter;
    const auto start = std::chrono::steady_clock::now();
    // start hands back a shared pointer, which the weak_ptr in the stop test below relies on.
    auto watch = ProgressWatch::start (100ms, counter.report());

    // Nothing is recorded at all, so the first report can come only after a full 100 ms period;
    // the 5 s is just a ceiling on the wait.
    ASSERT_TRUE (pollUntil ([&] { return counter.stalls == 1; }, 5s));
    EXPECT_GE (std::chrono::steady_clock::now() - start, 100ms);
    // Reporting a stall does not end the watch; it keeps running until stop is called.
    EXPECT_TRUE (watch->isRunning());

    // Later changes report nothing more.
    watch->record (0.5, 0.5);
    // 250 ms spans more than two periods, so a second report would have had time to arrive.
    std::this_thread::sleep_for (250ms);
    EXPECT_EQ (counter.stalls, 1);
    watch->stop();
}

TEST (ProgressWatch, MovesWithinOneWholePercentAreNoProgress)
{
    StallCounter counter;
    auto watch = ProgressWatch::start (150ms, counter.report());

    const auto until = std::chrono::steady_clock::now() + 5s;
    bool high = false;
    while (counter.stalls == 0 && std::chrono::steady_clock::now() < until)
    {
        // Sub progress flips between 0.509 and 0.501 every millisecond; both truncate to 50, so
        // the whole percent never changes despite the constant calls, and a stall must come within
        // 150 ms.
        watch->record (0.0, (high = ! high) ? 0.509 : 0.501);
        std::this_thread::sleep_for (1ms);
    }

    // Exactly one, because the loop ends at the first report.
    EXPECT_EQ (counter.stalls, 1);
    watch->stop();
}

TEST (ProgressWatch, SteadyProgressIsNoStall)
{
    StallCounter counter;
    auto watch = ProgressWatch::start (300ms, counter.report());

    // 101 records about 5 ms apart take roughly 505 ms in all, and each one is a new whole
    // percent, so no 300 ms period passes without movement.
    for (int percent = 0; percent <= 100; ++percent)
    {
        watch->record (0.0, percent / 100.0);
        std::this_thread::sleep_for (5ms);
    }

    EXPECT_EQ (counter.stalls, 0);
    watch->stop();
    // The wait runs longer than one period after stop, so a late report would show up here.
    std::this_thread::sleep_for (400ms);
    EXPECT_EQ (counter.stalls, 0);
}

TEST (ProgressWatch, StopEndsTheWatchWithoutAReport)
{
    StallCounter counter;
    // The weak pointer shows whether the watch object is freed once the test's own shared pointer
    // is gone.
    std::weak_ptr<ProgressWatch> alive;
    {
        // A 10 s period, so no stall can fall due during the test.
        auto watch = ProgressWatch::start (10s, counter.report());
        alive = watch;
        watch->stop();
        EXPECT_FALSE (watch->isRunning());
    }

    // The thread lets go of the watch at once.
    EXPECT_TRUE (pollUntil ([&] { return alive.expired(); }, 5s));
    EXPECT_EQ (counter.stalls, 0);
}

TEST (ProcessComponent, BuildsItsBox)
{
    // The box has fixed geometry: 500 by 220, with Cancel at x 200, y 150, 100 by 30, and both
    // bars starting at 0.
    ProcessComponent box ("Receiving data now, please wait......");

    EXPECT_EQ (box.getWidth(), 500);
    EXPECT_EQ (box.getHeight(), 220);
    EXPECT_EQ (box.getCancelButton().getButtonText(), "Cancel");
    EXPECT_EQ (box.getCancelButton().getBounds(), juce::Rectangle<int> (200, 150, 100, 30));
    EXPECT_EQ (box.getMainProgress(), 0.0);
    EXPECT_EQ (box.getSubProgress(), 0.0);

    juce::StringArray labels;
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            labels.add (label->getText() + "@" + label->getBounds().toString());

    // Labels come in child order: the message across the top, then "Main Pack:" and " Sub Pack:"
    // (with its leading space) as 70-wide labels at y 53 and y 105.
    EXPECT_EQ (labels.joinIntoString ("|"),
               "Receiving data now, please wait......@50 10 300 30|Main Pack:@50 53 70 30| Sub Pack:@50 105 70 30");
}

TEST (ProcessComponent, SetProgressKeepsTheMainBarOnMinusOneAndFillsANearlyFullSubBar)
{
    ProcessComponent box ("t");

    box.setProgress (0.25, 0.5);
    EXPECT_EQ (box.getMainProgress(), 0.25);
    EXPECT_EQ (box.getSubProgress(), 0.5);

    // A main value of -1 leaves the earlier 0.25 in place; a sub value of 0.95 is shown as full,
    // while 0.9 below stays as given.
    box.setProgress (-1.0, 0.95);
    EXPECT_EQ (box.getMainProgress(), 0.25);
    EXPECT_EQ (box.getSubProgress(), 1.0);

    box.setProgress (-1.0, 0.9);
    EXPECT_EQ (box.getSubProgress(), 0.9);
}

TEST (ProcessComponent, CancelReportsAtOnceEveryTimeAndStopsTheWatch)
{
    // With 100 as the second argument a stall arrives within the test's pumping, as the stall test
    // below shows.
    ProcessComponent box ("t", 100);
    std::vector<bool> finishes;
    // onFinish gets false for a Cancel and true for a stall.
    box.onFinish = [&] (bool stalled) { finishes.push_back (stalled); };

    box.getCancelButton().triggerClick();
    pumpMessagesUntil ([&] { return finishes.size() == 1; });
    box.getCancelButton().triggerClick();
    pumpMessagesUntil ([&] { return finishes.size() == 2; });

    // Both clicks report false, so Cancel reports again even after the watch has stopped.
    EXPECT_EQ (finishes, (std::vector<bool> { false, false }));
    EXPECT_FALSE (box.isWatching());

    // With the watch stopped, further pumping adds no stall report.
    pumpMessages (300);
    EXPECT_EQ (finishes.size(), 2u);
}

TEST (ProcessComponent, CancelWithoutAHandlerDoesNothing)
{
    // 10000 as the second argument, so no stall can occur during the 30 pumps.
    ProcessComponent box ("t", 10000);
    box.getCancelButton().triggerClick();
    pumpMessages (30);
    // With no onFinish set, a click leaves the watch running.
    EXPECT_TRUE (box.isWatching());
}

TEST (ProcessComponent, AStallReportsOnceOnTheMessageThread)
{
    ProcessComponent box ("t", 100);
    std::vector<bool> finishes;
    bool onMessageThread = false;
    box.onFinish = [&] (bool stalled)
    {
        finishes.push_back (stalled);
        // Records which thread was running at the moment of the call.
        onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
    };

    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! finishes.empty(); }));
    pumpMessages (300);
    // Exactly one report, and it is a stall, even after 300 more pumps.
    EXPECT_EQ (finishes, std::vector<bool> { true });
    EXPECT_TRUE (onMessageThread);
}

TEST (ProcessComponent, AStallReportForAFreedBoxDoesNothing)
{
    int finishes = 0;
    {
        // With 20, a stall is seen well within the 200 ms sleep.
        ProcessComponent box ("t", 20);
        box.onFinish = [&] (bool) { ++finishes; };
        // Let the stall be seen and posted, but not delivered.
        std::this_thread::sleep_for (200ms);
    }

    // Pumping after the box is gone delivers the posted stall, which must find nothing to call.
    pumpMessages (100);
    EXPECT_EQ (finishes, 0);
}

TEST (ProcessComponent, BarsDrawStripesOutsideZeroToOne)
{
    double fraction = 0.5;
    // The bar is built on a double it reads from.
    MyProgressBar bar (fraction);
    bar.setBounds (0, 0, 250, 20);

    const auto drawn = [&] (double value)
    {
        MyStyle style;
        juce::Image image (juce::Image::ARGB, 250, 20, true);
        juce::Graphics g (image);
        // Drawing goes straight through MyStyle, so the value passed here decides the picture, not
        // the bar's own fraction.
        style.drawProgressBar (g, bar, 250, 20, value, {});
        return image;
    };
    // Samples the middle row, y 10 of 20.
    const auto light = [] (const juce::Image& image, int x) { return image.getPixelAt (x, 10).getBrightness() > 0.5f; };

    const auto half = drawn (0.5);
    // At 0.5 the fill ends near x 125 of 250: x 60 lies in the light filled part and x 190 in the
    // dark track.
    EXPECT_TRUE (light (half, 60));
    EXPECT_FALSE (light (half, 190));

    // Unknown progress: light and dark stripes along the whole bar.
    for (double value : { -1.0, 1.5 })
    {
        const auto stripes = drawn (value);
        int lit = 0;
        // Scans the 230 pixels from x 10 to 239; striping means some but not all are light, hence
        // the bounds of 40 and 190.
        for (int x = 10; x < 240; ++x)
            lit += light (stripes, x) ? 1 : 0;
        EXPECT_GT (lit, 40) << value;
        EXPECT_LT (lit, 190) << value;
    }
}
