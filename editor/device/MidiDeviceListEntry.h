#pragma once

#include "MidiPortLayer.h"

// One MIDI port of the link's lists. An entry survives list refreshes while
// its port stays listed, so an open port stays open across them. The link
// opens and closes the ports only under its port-list lock.
class MidiDeviceListEntry final : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<MidiDeviceListEntry>;

    explicit MidiDeviceListEntry (const juce::MidiDeviceInfo& info) : portInfo (info) {}

    ~MidiDeviceListEntry() override
    {
        openOutput.reset();
        openInput.reset();
    }

    const juce::MidiDeviceInfo portInfo;
    std::unique_ptr<MidiInputPort> openInput;
    std::unique_ptr<MidiOutputPort> openOutput;
};
