#pragma once

#include <juce_core/juce_core.h>

#include "store/ImageMemory.h"
#include "store/SettingsImage.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// Writes settings images on a thread of its own, so that whoever hands one
// over never waits for the disk unless it asks to. One write at a time: an
// image handed over while one is being written waits, and a newer one
// replaces it, so the writer never falls behind the latest. Any thread.
class WorkingCopyWriter
{
public:
    // Writes the image and whether it holds edits that no settings file
    // holds; runs on the writer's thread.
    using Write = std::function<juce::Result (const SettingsImage& image, bool unsavedEdits)>;

    explicit WorkingCopyWriter (Write write);
    // An image still waiting is written first.
    ~WorkingCopyWriter();

    // Copies the image and returns.
    void submit (const SettingsImage& image, bool unsavedEdits);

    // Waits until every image handed over so far has been written, or
    // replaced by a later one that has; the result of the last write.
    juce::Result waitUntilWritten();

    struct Outcome
    {
        juce::Result last = juce::Result::ok();   // of the last write made; ok before the first
        uint64_t made = 0;                         // writes made
        uint64_t lastSucceeded = 0;                // the number of the last that succeeded; 0 for none
    };

    Outcome outcome() const;

private:
    void run();

    const Write write;

    mutable std::mutex lock;
    std::condition_variable changed;
    HeldSettingsImage waiting, spare;
    bool waitingUnsaved = false;
    uint64_t submitted = 0;     // images handed over
    uint64_t covered = 0;       // of those, the ones written or replaced by one written
    Outcome written;
    bool ending = false;

    // Started with the first image.
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (WorkingCopyWriter)
};
