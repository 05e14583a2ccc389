#pragma once

#include <memory>

#include "FakeMidiPorts.h"
#include "LinkReports.h"
#include "RecordingNotifier.h"
#include "SimulatedKeyboard.h"
#include "device/QZ61ADevice.h"

// A link wired to a simulated keyboard through fake ports, with recorders for
// its reports and warnings. The keyboard's ports exist from the start; the
// link is made by connect().
class KeyboardRig
{
public:
    // Port names: "QZ61_..." makes a port of kind 6 (no keep-alive), others kind 5.
    explicit KeyboardRig (const juce::String& outputName = "QZ61_Editor OUT", const juce::String& inputName = "QZ61_Editor IN");
    ~KeyboardRig();

    // Timings for tests: no settling pause, short retry pauses; a reply is late after 400 ms.
    static LinkTimings quickTimings();

    // Makes the link with these timings, listens to it and connects it to the
    // keyboard's output; true when connected.
    bool connect (LinkTimings timings = quickTimings());

    // The link's transfers, kept in reports.
    TransferOutcome sendGlobal (const uint8_t* globalBlock, int number)    { return reports.sendGlobal (*device, globalBlock, number); }
    TransferOutcome sendMulti (const uint8_t* multiBlock, int number, bool current)  { return reports.sendMulti (*device, multiBlock, number, current); }
    TransferOutcome receiveGlobal()                                         { return reports.receiveGlobal (*device); }
    TransferOutcome receiveMulti (int number, bool current)                 { return reports.receiveMulti (*device, number, current); }

    FakeMidiPorts ports;
    LinkReports reports;
    RecordingNotifier notifier;
    SimulatedKeyboard keyboard;
    std::unique_ptr<QZ61ADevice> device;

private:
    const juce::String outputName;
};
