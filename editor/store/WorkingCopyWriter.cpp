/*
 * Hands images from any thread to one background thread that writes them through the given
 * function. submit copies the image into the waiting buffer under the lock, replacing any image
 * not yet taken, and starts the thread on first use. run takes that buffer, writes it with the
 * lock released, records how many submissions the write covers, and keeps the buffer as the spare.
 * waitUntilWritten sleeps on the same condition variable until that count reaches the number
 * submitted when it was called.
 */
#include "store/WorkingCopyWriter.h"

#include <cstring>
#include <utility>

WorkingCopyWriter::WorkingCopyWriter (Write writeImage) : write (std::move (writeImage)) {}

WorkingCopyWriter::~WorkingCopyWriter()
{
    {
        const std::lock_guard<std::mutex> held (lock);
        // run leaves only when ending is set and nothing is waiting, so an image already submitted
        // is written before the join returns.
        ending = true;
    }

    changed.notify_all();

    if (thread.joinable())
        thread.join();
}

void WorkingCopyWriter::submit (const SettingsImage& image, bool unsavedEdits)
{
    std::unique_lock<std::mutex> held (lock);

    // Reusing the spare buffer avoids a fresh allocation of over 1 MB for each submission.
    if (waiting == nullptr)
        waiting = spare != nullptr ? std::move (spare) : makeHeldSettingsImage();

    // The writer takes the lock only to swap images, never while it writes.
    std::memcpy (static_cast<void*> (waiting.get()), &image, sizeof (SettingsImage));
    waitingUnsaved = unsavedEdits;
    ++submitted;

    if (! thread.joinable())
        thread = std::thread ([this] { run(); });

    held.unlock();
    changed.notify_all();
}

juce::Result WorkingCopyWriter::waitUntilWritten()
{
    std::unique_lock<std::mutex> held (lock);
    // For example, if 5 images have been submitted on entry and the writer took its image when 4
    // had, covered becomes 4 and the wait goes on until the next write covers 5.
    const auto target = submitted;
    changed.wait (held, [&] { return covered >= target; });
    return written.last;
}

WorkingCopyWriter::Outcome WorkingCopyWriter::outcome() const
{
    const std::lock_guard<std::mutex> held (lock);
    return written;
}

void WorkingCopyWriter::run()
{
    std::unique_lock<std::mutex> held (lock);

    for (;;)
    {
        changed.wait (held, [this] { return waiting != nullptr || ending; });

        if (waiting == nullptr)
            return;

        auto image = std::move (waiting);
        const bool unsaved = waitingUnsaved;
        // Read with the image it belongs to; images submitted during the write are not counted as
        // covered by it.
        const auto upTo = submitted;

        held.unlock();
        auto result = write (*image, unsaved);
        held.lock();

        covered = upTo;
        ++written.made;

        if (result.wasOk())
            written.lastSucceeded = written.made;

        written.last = std::move (result);

        // Only one spare is kept; if submit has already taken a buffer since then, this one is
        // freed.
        if (spare == nullptr)
            spare = std::move (image);

        changed.notify_all();
    }
}
