/*
 * Builds the rig: the constructor lists the keyboard's ports, and connect() makes the link and
 * picks the output by name.
 */
#include "KeyboardRig.h"

KeyboardRig::KeyboardRig (const juce::String& output, const juce::String& input)
    : keyboard (ports, output, input), outputName (output)
{
    // ports is declared before keyboard, so the keyboard is built on existing ports; its ports are
    // listed here afterwards.
    ports.addInput (input);
    ports.addOutput (output);
}

KeyboardRig::~KeyboardRig()
{
    // The reports subscription ends before the link is destroyed.
    reports.stopListening();
    device.reset();
}

LinkTimings KeyboardRig::quickTimings()
{
    LinkTimings timings;
    timings.replyTimeout = LinkTimings::ms (400);
    timings.connectSettle = LinkTimings::ms (0);
    timings.busyClaimWait = LinkTimings::ms (100);
    timings.modeRetryPause = LinkTimings::ms (20);
    return timings;
}

bool KeyboardRig::connect (LinkTimings timings)
{
    device = std::make_unique<QZ61ADevice> (ports, notifier, timings);
    reports.listenTo (*device);

    // Every output whose name matches is connected. When none matches, the link stays unconnected
    // and connect() returns false.
    for (int i = 0; i < device->getPorts().outputCount(); ++i)
        if (device->getPorts().portEntry (i, false)->portInfo.name == outputName)
            device->connectOutput (i);

    return device->getPorts().isConnected();
}
