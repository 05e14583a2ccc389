#pragma once

#include "device/LinkTimings.h"
#include "device/MidiPortLayer.h"
#include "shell/platform/Dialogs.h"
#include "shell/platform/DocumentOpener.h"
#include "shell/ShellTimings.h"

#include <memory>

// What the main component needs of the desktop, handed to it at construction:
// the program's are the framework's dialogs, MIDI ports and xdg-open, tests
// give stand-ins.
struct ShellPlatform
{
    std::unique_ptr<Dialogs> dialogs;
    std::unique_ptr<DocumentOpener> opener;

    // Shared with whoever plays the keyboard's side in tests.
    std::shared_ptr<MidiPortLayer> ports;

    ShellTimings timings;
    LinkTimings linkTimings;

    // Looked at to say why no keyboard is listed.
    juce::File sequencerDevice { "/dev/snd/seq" };

    // The factory-multi file commands exist only in develop mode.
    bool developMode = false;

    // The program's platform; develop mode when the application's name says "develop".
    static ShellPlatform forProgram();
};

bool isDevelopModeName (const juce::String& applicationName);
