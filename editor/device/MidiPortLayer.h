#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

// The link reaches MIDI ports only through these interfaces: the program
// hands it the framework's ports, the tests a fake.

class MidiInputPort
{
public:
    virtual ~MidiInputPort() = default;    // closing waits for a delivery in progress to end
    virtual void start() = 0;
    virtual void stop() = 0;
};

class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;
    virtual void sendMessageNow (const juce::MidiMessage& message) = 0;
};

class MidiPortLayer
{
public:
    virtual ~MidiPortLayer() = default;

    virtual juce::Array<juce::MidiDeviceInfo> availableInputs() = 0;
    virtual juce::Array<juce::MidiDeviceInfo> availableOutputs() = 0;

    // nullptr when the port cannot be opened. Incoming messages reach the
    // callback on the port's own thread once the port is started.
    virtual std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback& callback) = 0;
    virtual std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) = 0;
};
