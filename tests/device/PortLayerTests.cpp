/*
 * Runs JuceMidiPortLayer against the machine's real MIDI ports and AlertLinkNotifier against the
 * juce message loop. Tests whose outcome depends on whether this machine has ports skip when the
 * condition they need is absent.
 */
#include <gtest/gtest.h>

#include "support/MessageLoop.h"
#include "support/ScratchFolder.h"
#include "support/StandardErrorInto.h"
#include "device/AlertLinkNotifier.h"
#include "device/JuceMidiPortLayer.h"
#include "device/LinkTexts.h"

namespace
{
    // Ignores every message; it exists only because openInput needs a callback.
    struct NoCallback final : juce::MidiInputCallback
    {
        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override {}
    };

    // Restarts the search one character after each hit, so overlapping occurrences count too.
    int occurrences (const juce::String& text, const juce::String& part)
    {
        int count = 0;

        for (auto at = text.indexOf (part); at >= 0; at = text.indexOf (at + 1, part))
            ++count;

        return count;
    }
}

TEST (JuceMidiPortLayer, RefusesAPortThatDoesNotExist)
{
    JuceMidiPortLayer ports;
    NoCallback callback;

    EXPECT_EQ (ports.openInput ("no such port", callback), nullptr);
    EXPECT_EQ (ports.openOutput ("no such port"), nullptr);
}

TEST (JuceMidiPortLayer, OpensTheSystemsPorts)
{
    JuceMidiPortLayer ports;
    const auto outputs = ports.availableOutputs();

    if (outputs.isEmpty())
        GTEST_SKIP() << "this machine has no MIDI ports";

    EXPECT_NE (ports.openOutput (outputs[0].identifier), nullptr);
}

// Listed again and again, as the port timers do, without a sequencer.
TEST (JuceMidiPortLayer, WithoutPortsSaysSoOnceAndKeepsTheAlsaLibraryQuiet)
{
    ScratchFolder folder ("qz61-port-stderr");
    const auto errors = folder.file ("stderr.txt");
    int listed = 0;

    {
        // Standard error is redirected only while the port layer exists and lists; both end with
        // the block, before the file is read.
        const StandardErrorInto into (errors);
        JuceMidiPortLayer ports;

        // Eight listings in all; the no-ports notice must appear once, not once per listing.
        for (int i = 0; i < 4; ++i)
            listed += ports.availableInputs().size() + ports.availableOutputs().size();
    }

    if (listed > 0)
        GTEST_SKIP() << "this machine has MIDI ports";

    const auto said = errors.loadFileAsString();
    EXPECT_FALSE (said.contains ("ALSA lib")) << said;
    EXPECT_EQ (occurrences (said, LinkText::noPorts), 1) << said;
}

TEST (AlertLinkNotifier, ShowsTheWarningOnTheMessageThread)
{
    juce::String shownTitle, shownMessage;
    bool onMessageThread = false;
    AlertLinkNotifier notifier ([&] (const juce::String& title, const juce::String& message)
    {
        shownTitle = title;
        shownMessage = message;
        onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
    });

    // The warning is raised on another thread; the callback still has to run on the message
    // thread, which pumpMessagesUntil drives.
    std::thread other ([&] { notifier.showWarning ("Device is lost."); });
    other.join();

    ASSERT_TRUE (pumpMessagesUntil ([&] { return shownMessage.isNotEmpty(); }, 2000));
    EXPECT_EQ (shownTitle, "Warning");
    EXPECT_EQ (shownMessage, "Device is lost.");
    EXPECT_TRUE (onMessageThread);
}
