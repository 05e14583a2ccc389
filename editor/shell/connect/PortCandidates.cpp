/*
 * Filters the link's outputs down to the keyboard's editor ports and gives each one its shown
 * name. A candidate's id is its output position plus one, so position 0 becomes id 1. The dialog's
 * selected id minus one then gives the output index back, and id 0 stays free for no choice.
 */
#include "shell/connect/PortCandidates.h"

namespace
{
    const char* const keyboardName = "Varnholt QZ61";

    bool isKeyboardPort (const juce::String& name)
    {
        if (! name.contains ("QZ61") && ! name.contains ("Editor_8526"))
            return false;

        // The keyboard's plain USB port and its own bare name carry no editor traffic.
        return ! name.contains ("USB MIDI") && name != keyboardName;
    }
}

juce::String shownPortName (const juce::String& portName)
{
    if (portName.contains ("Editor_8526") || portName.contains ("MIDIOUT2"))
        return keyboardName;

    return portName;
}

PortCandidateList keyboardPortCandidates (const juce::Array<juce::MidiDeviceInfo>& outputs)
{
    PortCandidateList candidates;

    for (int i = 0; i < outputs.size(); ++i)
        if (isKeyboardPort (outputs[i].name))
            candidates.push_back ({ shownPortName (outputs[i].name), i + 1, outputs[i].identifier });

    return candidates;
}
