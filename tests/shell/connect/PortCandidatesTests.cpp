/*
 * Checks which MIDI outputs are offered as keyboard candidates, and the name each entry shows, by
 * feeding made-up device infos to the candidate functions and comparing their listing as one line
 * of text.
 */
#include <gtest/gtest.h>

#include "shell/connect/PortCandidates.h"

namespace
{
    // Each identifier is "id:" plus the name, so the listing shows which output an entry came
    // from.
    juce::Array<juce::MidiDeviceInfo> outputsNamed (const juce::StringArray& names)
    {
        juce::Array<juce::MidiDeviceInfo> outputs;

        for (const auto& name : names)
            outputs.add ({ name, "id:" + name });

        return outputs;
    }

    // Entries are joined by " | ", each as text, id and identifier; an empty list gives "", which
    // is what cases listing nothing expect.
    std::string listed (const PortCandidateList& candidates)
    {
        std::string text;

        for (const auto& c : candidates)
            text += (text.empty() ? "" : " | ") + c.text.toStdString() + " #" + std::to_string (c.id) + " " + c.identifier.toStdString();

        return text;
    }
}

TEST (PortCandidates, OnlyTheKeyboardsEditorPortsAreListed)
{
    struct Case
    {
        juce::StringArray outputs;
        const char* expected;
    };

    // The expected ids are not positions: "QZ61 Bluetooth" is #2 and "QZ61_Editor OUT" is #1, each
    // alone in its list.
    const Case cases[] =
    {
        { { "IAC Bus 1", "QZ61 MIDIOUT2", "Editor_8526 Port", "QZ61 USB MIDI", "Varnholt QZ61" },
          "Varnholt QZ61 #2 id:QZ61 MIDIOUT2 | Varnholt QZ61 #3 id:Editor_8526 Port" },
        { { "IAC Bus 1", "QZ61 Bluetooth" }, "QZ61 Bluetooth #2 id:QZ61 Bluetooth" },
        { { "QZ61_Editor OUT" }, "QZ61_Editor OUT #1 id:QZ61_Editor OUT" },
        { { "qz61 Bluetooth", "EDITOR_8526", "Foo MIDIOUT2" }, "" },
        { { "Varnholt QZ61 2", "Varnholt QZ61" }, "Varnholt QZ61 2 #1 id:Varnholt QZ61 2" },
        { { "My USB MIDI QZ61" }, "" },
        { {}, "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (listed (keyboardPortCandidates (outputsNamed (c.outputs))), c.expected) << c.outputs.joinIntoString (", ");
}

TEST (PortCandidates, TheConnectedPortShowsTheNameOfItsEntry)
{
    EXPECT_EQ (shownPortName ("Editor_8526 Port"), "Varnholt QZ61");
    EXPECT_EQ (shownPortName ("QZ61 MIDIOUT2"), "Varnholt QZ61");
    EXPECT_EQ (shownPortName ("QZ61 Bluetooth"), "QZ61 Bluetooth");
}
