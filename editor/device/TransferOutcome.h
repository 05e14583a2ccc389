#pragma once

#include <juce_core/juce_core.h>

#include <functional>

#include "MidiBytes.h"

// How one block transfer ended, as the transfer returns it.
struct TransferOutcome
{
    enum class Result { ok, failed, cancelled };

    Result result = Result::failed;
    juce::String text;      // "ok", the failure text or the cancel text, as the user reads it
    MidiBytes data;         // with ok, a reception's block: the 8192 bytes of a multi, the 128 global bytes that travel

    bool succeeded() const noexcept     { return result == Result::ok; }
    bool cancelled() const noexcept     { return result == Result::cancelled; }
};

// A transfer's progress, on the thread that runs it: packages acknowledged
// (a send, 0 to the package count) or collected (a reception).
using TransferProgress = std::function<void (int packages)>;
