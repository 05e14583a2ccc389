#pragma once

#include "MidiPortLayer.h"

#include <atomic>

// The system's MIDI ports through the framework (the ALSA sequencer on Linux).
// The ALSA library's own errors are kept quiet; the first time neither
// inputs nor outputs are found, the layer says so once on standard error.
class JuceMidiPortLayer final : public MidiPortLayer
{
public:
    JuceMidiPortLayer();

    juce::Array<juce::MidiDeviceInfo> availableInputs() override;
    juce::Array<juce::MidiDeviceInfo> availableOutputs() override;

    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback& callback) override;
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override;

private:
    enum Listed { notYet, empty, found };

    void note (bool inputs, const juce::Array<juce::MidiDeviceInfo>& listed);

    std::atomic<Listed> inputsListed { notYet }, outputsListed { notYet };
    std::atomic<bool> toldNoPorts { false };
};
