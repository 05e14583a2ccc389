/*
 * Keeps a copy of the image as last handed to the writer, and each look compares the current image
 * with that copy byte for byte. Only a changed image is handed over, and any background write
 * failure is reported first, so a failure is told even when nothing has changed.
 */
#include "shell/files/WorkingCopyKeeper.h"

#include <cstring>

WorkingCopyKeeper::WorkingCopyKeeper (const SettingsImage& image, WorkingCopyWriter::Write write, int interval)
    : current (image), checkMs (interval), writer (std::move (write))
{
}

WorkingCopyKeeper::~WorkingCopyKeeper()
{
    stopTimer();
}

void WorkingCopyKeeper::follow()
{
    if (handedOver == nullptr)
        handedOver = makeHeldSettingsImage();

    *handedOver = current;
    startTimer (checkMs);
}

void WorkingCopyKeeper::handOver (bool unsavedEdits)
{
    if (handedOver == nullptr)
        handedOver = makeHeldSettingsImage();

    *handedOver = current;
    writer.submit (current, unsavedEdits);
}

juce::Result WorkingCopyKeeper::writeNow (bool unsavedEdits)
{
    handOver (unsavedEdits);
    return writer.waitUntilWritten();
}

bool WorkingCopyKeeper::lookNow()
{
    tellFailure();

    // This compares the whole image byte by byte. Before the first follow or handOver nothing is
    // held yet, so the first look always hands the image over.
    if (handedOver != nullptr && std::memcmp (&current, handedOver.get(), sizeof (SettingsImage)) == 0)
        return false;

    handOver (outlets.holdsUnsavedEdits != nullptr && outlets.holdsUnsavedEdits());
    return true;
}

void WorkingCopyKeeper::tellFailure()
{
    const auto outcome = writer.outcome();

    if (outcome.last.wasOk() || toldAfter == outcome.lastSucceeded || outlets.tellWriteFailed == nullptr)
        return;

    // A failure is marked as told only when the outlet returns true. If it returns false, the same
    // failure is offered again at the next look.
    if (outlets.tellWriteFailed (outcome.last.getErrorMessage()))
        toldAfter = outcome.lastSucceeded;
}
