#pragma once

#include "MidiPortLayer.h"

// The system's MIDI ports through the framework (the ALSA sequencer on Linux).
class JuceMidiPortLayer final : public MidiPortLayer
{
public:
    juce::Array<juce::MidiDeviceInfo> availableInputs() override;
    juce::Array<juce::MidiDeviceInfo> availableOutputs() override;

    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback& callback) override;
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override;
};
