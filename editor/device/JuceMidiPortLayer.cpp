/*
 * Wraps the framework's MIDI input and output devices behind the port layer's interfaces. Listing
 * calls pass the framework's lists through and note whether each came back empty. Opening calls
 * wrap an opened device, or return nullptr when it cannot be opened.
 */
#include "JuceMidiPortLayer.h"

#include "LinkTexts.h"
#include "QuietAlsa.h"

#include <cstdio>

namespace
{
    class JuceInputPort final : public MidiInputPort
    {
    public:
        explicit JuceInputPort (std::unique_ptr<juce::MidiInput> input) : port (std::move (input)) {}

        void start() override   { port->start(); }
        void stop() override    { port->stop(); }

    private:
        std::unique_ptr<juce::MidiInput> port;    // its deletion waits for a callback in progress
    };

    class JuceOutputPort final : public MidiOutputPort
    {
    public:
        explicit JuceOutputPort (std::unique_ptr<juce::MidiOutput> output) : port (std::move (output)) {}

        void sendMessageNow (const juce::MidiMessage& message) override    { port->sendMessageNow (message); }

    private:
        std::unique_ptr<juce::MidiOutput> port;
    };
}

JuceMidiPortLayer::JuceMidiPortLayer()
{
    // Runs at construction, so the ALSA library is quieted before any port is listed.
    keepAlsaLibraryQuiet();
}

juce::Array<juce::MidiDeviceInfo> JuceMidiPortLayer::availableInputs()
{
    auto listed = juce::MidiInput::getAvailableDevices();
    note (true, listed);
    return listed;
}

juce::Array<juce::MidiDeviceInfo> JuceMidiPortLayer::availableOutputs()
{
    auto listed = juce::MidiOutput::getAvailableDevices();
    note (false, listed);
    return listed;
}

// The message needs both lists fetched and found empty. notYet counts as not empty, so listing
// only the inputs never prints it. toldNoPorts.exchange makes it print once, even when the two
// lists are noted from two threads.
void JuceMidiPortLayer::note (bool inputs, const juce::Array<juce::MidiDeviceInfo>& listed)
{
    (inputs ? inputsListed : outputsListed).store (listed.isEmpty() ? empty : found);

    if (inputsListed.load() == empty && outputsListed.load() == empty && ! toldNoPorts.exchange (true))
    {
        std::fprintf (stderr, "%s\n", LinkText::noPorts);
        std::fflush (stderr);
    }
}

std::unique_ptr<MidiInputPort> JuceMidiPortLayer::openInput (const juce::String& identifier, juce::MidiInputCallback& callback)
{
    if (auto input = juce::MidiInput::openDevice (identifier, &callback))
        return std::make_unique<JuceInputPort> (std::move (input));

    return nullptr;
}

std::unique_ptr<MidiOutputPort> JuceMidiPortLayer::openOutput (const juce::String& identifier)
{
    if (auto output = juce::MidiOutput::openDevice (identifier))
        return std::make_unique<JuceOutputPort> (std::move (output));

    return nullptr;
}
