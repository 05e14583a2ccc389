/*
 * Records what the update controller tells the window for tests to inspect. Only the posted-work
 * queue is locked, since work may be posted from other threads. runPostedUntil() drains that queue
 * on the test's thread, waiting for more, until the condition holds.
 */
#include "support/updater/RecordingUpdaterView.h"

#include <chrono>

void RecordingUpdaterView::setProgressRange (double minimum, double maximum)
{
    progressMinimum = minimum;
    progressMaximum = maximum;
}

void RecordingUpdaterView::setProgressValue (double value)
{
    progressValue = value;
    progressValues.push_back (value);
}

void RecordingUpdaterView::chooseUpdateFile (std::function<void (std::optional<std::string>)> chosen)
{
    ++choosersShown;
    // Answers at once, before returning, with nextChoice; nothing means the user cancelled.
    chosen (nextChoice);
}

void RecordingUpdaterView::showAlert (keyflash::AlertStyle style, const std::string& t, const std::string& text,
                                      std::function<void()> dismissed)
{
    alerts.push_back ({ style, t, text, std::move (dismissed) });
}

void RecordingUpdaterView::dismissAlert()
{
    // Dismissing when no alert is open does nothing.
    if (dismissedAlerts >= alerts.size())
        return;

    // Copied, not referenced, and the index advanced first: the callback may show another alert,
    // and the vector may then reallocate.
    auto dismissed = alerts[dismissedAlerts++].dismissed;

    if (dismissed)
        dismissed();
}

void RecordingUpdaterView::postToUi (std::function<void()> work)
{
    {
        std::lock_guard g (lock);
        queue.push_back (std::move (work));
    }

    posted.notify_all();
}

std::size_t RecordingUpdaterView::pendingPosts() const
{
    std::lock_guard g (lock);
    return queue.size();
}

void RecordingUpdaterView::runPosted()
{
    for (;;)
    {
        std::function<void()> work;

        {
            std::lock_guard g (lock);

            if (queue.empty())
                return;

            work = std::move (queue.front());
            queue.pop_front();
        }

        // Runs outside the lock so the work can post more, which this same pass then runs.
        work();
    }
}

bool RecordingUpdaterView::runPostedUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    for (;;)
    {
        runPosted();

        if (condition())
            return true;

        std::unique_lock g (lock);

        // False only at the deadline with nothing queued; a last run then lets work posted just in
        // time count.
        if (! posted.wait_until (g, deadline, [this] { return ! queue.empty(); }))
        {
            g.unlock();
            runPosted();
            return condition();
        }
    }
}
