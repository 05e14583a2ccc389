#pragma once

#include <juce_events/juce_events.h>

#include "store/ImageMemory.h"
#include "store/SettingsImage.h"
#include "store/WorkingCopyWriter.h"

#include <functional>
#include <optional>

// Keeps the working copy following the current image. At each look (a
// timer's, checkMs apart) the image is compared with the one last handed to
// the writer, and a changed one is handed over; the writer writes it on its
// own thread, with the same safe replace as every save. A burst of changes
// (a fader dragged, a multi received) is written once a look at most. As the
// image itself is looked at, every way it changes is seen. Message thread
// only; the writes run on the writer's thread.
class WorkingCopyKeeper : private juce::Timer
{
public:
    struct Outlets
    {
        // Whether the image holds edits that no settings file holds; asked
        // when it is handed over.
        std::function<bool()> holdsUnsavedEdits;
        // A write made in the background failed; true once the user has been
        // told why, else it is told again at the next look. Told once for
        // the failures that follow one another, again after a success.
        std::function<bool (const juce::String& reason)> tellWriteFailed;
    };

    WorkingCopyKeeper (const SettingsImage& current, WorkingCopyWriter::Write write, int checkMs);
    ~WorkingCopyKeeper() override;

    // From now on the image is followed; as it is now, it counts as written.
    void follow();
    bool isFollowing() const noexcept    { return isTimerRunning(); }

    // Hands the image over and waits until it has been written; the result.
    juce::Result writeNow (bool unsavedEdits);

    // One look, as the timer takes it: true when the image went to the writer.
    bool lookNow();

    Outlets outlets;

private:
    void timerCallback() override        { lookNow(); }
    void handOver (bool unsavedEdits);
    void tellFailure();

    const SettingsImage& current;
    const int checkMs;
    // The image as last handed to the writer.
    HeldSettingsImage handedOver;
    // The last successful write before the failures last told.
    std::optional<uint64_t> toldAfter;

    // Last: its thread has ended before the images go.
    WorkingCopyWriter writer;

    JUCE_DECLARE_NON_COPYABLE (WorkingCopyKeeper)
};
