#pragma once

#include <juce_core/juce_core.h>

// Why the connect dialog has no keyboard to list, in the user's words: the
// editor finds its keyboard through the ALSA sequencer, so without one there
// is no port at all; with one, no keyboard is attached.
struct SequencerState
{
    enum class Kind { present, missing, unopenable };

    Kind kind = Kind::present;
    // Why it cannot be opened, from the system ("Permission denied").
    juce::String error;
};

// Opens the sequencer's device the way the ALSA library does, and closes it again.
SequencerState checkSequencer (const juce::File& device);

juce::String emptyListReason (const SequencerState& sequencer, const juce::File& device);
