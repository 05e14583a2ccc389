#include <gtest/gtest.h>

#include "support/MessageLoop.h"
#include "device/AlertLinkNotifier.h"
#include "device/JuceMidiPortLayer.h"

namespace
{
    struct NoCallback final : juce::MidiInputCallback
    {
        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override {}
    };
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

    std::thread other ([&] { notifier.showWarning ("Device is lost."); });
    other.join();

    ASSERT_TRUE (pumpMessagesUntil ([&] { return shownMessage.isNotEmpty(); }, 2000));
    EXPECT_EQ (shownTitle, "Warning");
    EXPECT_EQ (shownMessage, "Device is lost.");
    EXPECT_TRUE (onMessageThread);
}
