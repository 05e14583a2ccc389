/*
 * Checks the pieces the shell builds its device handling from. Candidate ports are picked from a
 * list of MIDI outputs, and the connected port is mapped to the name its entry shows. The Device
 * menu's items and actions depend on connection and mode, and the framework menu built from them
 * must keep those states. A received multi must be whole before it goes into a bank slot. Two
 * helpers turn device names into output infos and candidate lists into one comparable string.
 */
#include <gtest/gtest.h>

#include "shell/DeviceMenu.h"
#include "shell/FrameworkDialogs.h"
#include "shell/PortCandidates.h"
#include "shell/ReceivedMulti.h"

namespace
{
    // Each identifier is the name with an "id:" prefix, so the expected strings can tell a
    // candidate's text from its identifier. The order of the names is kept.
    juce::Array<juce::MidiDeviceInfo> outputsNamed (const juce::StringArray& names)
    {
        juce::Array<juce::MidiDeviceInfo> outputs;

        for (const auto& name : names)
            outputs.add ({ name, "id:" + name });

        return outputs;
    }

    // Writes each candidate as "text #id identifier", with " | " between them. An empty list gives
    // "", which the cases that expect no port compare against.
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

    // In every listed case the id is the output's position plus one: "QZ61 MIDIOUT2" at index 1 is
    // #2 and "Editor_8526 Port" at index 2 is #3. Both show as "Varnholt QZ61". Lower-case "qz61",
    // "EDITOR_8526", "My USB MIDI QZ61" and a plain "Varnholt QZ61" give no candidate.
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

    // The names of the outputs are streamed with a failure so the failing case can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ (listed (keyboardPortCandidates (outputsNamed (c.outputs))), c.expected) << c.outputs.joinIntoString (", ");
}

TEST (PortCandidates, TheConnectedPortShowsTheNameOfItsEntry)
{
    // The two editor port names map to the entry text used in the first candidate case, and a
    // Bluetooth port keeps its own name.
    EXPECT_EQ (shownPortName ("Editor_8526 Port"), "Varnholt QZ61");
    EXPECT_EQ (shownPortName ("QZ61 MIDIOUT2"), "Varnholt QZ61");
    EXPECT_EQ (shownPortName ("QZ61 Bluetooth"), "QZ61 Bluetooth");
}

TEST (DeviceMenu, ConnectAlwaysTheTransfersWhileConnectedEnabledInEditMode)
{
    const auto shown = [] (bool connected, bool playMode)
    {
        juce::StringArray texts;

        for (const auto& item : DeviceMenu::items (connected, playMode))
            texts.add (item.enabled ? item.text : "[" + item.text + "]");

        return texts.joinIntoString ("|");
    };

    // While disconnected, only Connect is offered, whatever the mode. Once connected, the six
    // transfers follow it and are enabled only when playMode is false.
    EXPECT_EQ (shown (false, false), "Connect");
    EXPECT_EQ (shown (false, true), "Connect");
    EXPECT_EQ (shown (true, false), "Connect|Receive Global Settings|Send Global Settings|Receive Current Multi|"
                                    "Send Current Multi|Receive All Multis|Send All Multis");
    EXPECT_EQ (shown (true, true), "Connect|[Receive Global Settings]|[Send Global Settings]|[Receive Current Multi]|"
                                   "[Send Current Multi]|[Receive All Multis]|[Send All Multis]");
}

TEST (DeviceMenu, TheFrameworksMenuKeepsTheDisabledItemsDisabled)
{
    // Connected in Play Mode, so every transfer item is disabled.
    const auto menu = FrameworkDialogs::menuFor (DeviceMenu::items (true, true));
    juce::StringArray shown;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        shown.add (juce::String (item.itemID) + (item.isEnabled ? " " : " [") + item.text + (item.isEnabled ? "" : "]")
                   + (item.isTicked ? " ticked" : ""));
    }

    // Item IDs run from 1 in item order, so the Device menu's index plus one. No item is ticked.
    EXPECT_EQ (shown.joinIntoString ("|"), "1 Connect|2 [Receive Global Settings]|3 [Send Global Settings]|4 [Receive Current Multi]|"
                                           "5 [Send Current Multi]|6 [Receive All Multis]|7 [Send All Multis]");
}

TEST (DeviceMenu, EachItemHasItsAction)
{
    using A = DeviceMenu::Action;
    const A actions[] = { A::connect, A::receiveGlobal, A::sendGlobal, A::receiveCurrentMulti,
                          A::sendCurrentMulti, A::receiveAllMultis, A::sendAllMultis };

    // The index maps to the action in menu order.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (DeviceMenu::actionAt (i, 7), actions[i]) << i;

    // An index below zero, or at or past the count, gives no action. Index 1 with a count of 1 is
    // rejected although it is valid in the full menu.
    EXPECT_EQ (DeviceMenu::actionAt (-1, 7), std::nullopt);
    EXPECT_EQ (DeviceMenu::actionAt (1, 1), std::nullopt);
    EXPECT_EQ (DeviceMenu::actionAt (7, 7), std::nullopt);
}

TEST (ReceivedMulti, OnlyAWholeMultiIsStored)
{
    auto bank = std::make_unique<MultiBank>();
    auto whole = std::make_unique<MultiBlock>();
    // The head carries the multi tag and every zone carries the zone tag.
    std::memcpy (whole->head, "MULT", 4);

    for (auto& zone : whole->zones)
        std::memcpy (zone.bytes, "ZONE", 4);

    // Marker bytes: zone 2 byte 300 shows that the data was copied, and head byte 15 = 77 shows
    // that it gets renumbered.
    whole->zones[2].bytes[300] = 9;
    whole->head[15] = 77;
    // The checksums are set after all content, so the "stale" cases below only need to change a
    // byte without calling it again.
    multiChecksum (*whole);

    struct Case
    {
        const char* name;
        std::function<void (MultiBlock&)> spoil;
        bool stored;
    };

    const Case cases[] =
    {
        { "whole", [] (MultiBlock&) {}, true },
        { "a zone without its tag", [] (MultiBlock& m) { m.zones[3].bytes[0] = 'z'; multiChecksum (m); }, false },
        { "no multi tag", [] (MultiBlock& m) { m.head[3] = 'X'; }, false },
        { "a stale zone checksum", [] (MultiBlock& m) { ++m.zones[1].bytes[500]; }, false },
        { "a stale multi checksum", [] (MultiBlock& m) { ++m.head[BlockHeader::checksum]; }, false },
    };

    for (const auto& c : cases)
    {
        // Each case spoils a fresh copy, so the spoiling never adds up across cases.
        auto received = std::make_unique<MultiBlock> (*whole);
        c.spoil (*received);
        // A snapshot of slot 40, used to prove a rejected multi leaves the slot byte for byte as
        // it was.
        const auto slotBefore = bank->multis[40];

        EXPECT_EQ (isWholeMulti (*received), c.stored) << c.name;
        EXPECT_EQ (storeReceivedMulti (*bank, *received, 40), c.stored) << c.name;

        if (c.stored)
        {
            // Stored into slot 40, head byte 15 is rewritten from 77 to the slot number.
            EXPECT_EQ (bank->multis[40].head[15], 40) << "renumbered";
            EXPECT_EQ (bank->multis[40].zones[2].bytes[300], 9);
        }
        else
        {
            EXPECT_EQ (std::memcmp (&bank->multis[40], &slotBefore, MultiBlock::size), 0) << c.name;
        }

        // The slot is cleared so the next case's snapshot starts from an empty slot and not from a
        // stored multi.
        bank->multis[40] = {};
    }
}
