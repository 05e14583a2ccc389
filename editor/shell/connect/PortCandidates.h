#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <vector>

// One output port the keyboard can present, as the connect dialog lists it.
struct PortCandidate
{
    juce::String text;          // the name shown
    int id = 0;                 // the port's index in the link's output list, plus 1
    juce::String identifier;    // the port's own identifier

    bool operator== (const PortCandidate& other) const
    {
        return text == other.text && id == other.id && identifier == other.identifier;
    }
};

using PortCandidateList = std::vector<PortCandidate>;

// The outputs, in the link's order, filtered down to the keyboard's ports.
PortCandidateList keyboardPortCandidates (const juce::Array<juce::MidiDeviceInfo>& outputs);

// The name shown for an output port.
juce::String shownPortName (const juce::String& portName);
