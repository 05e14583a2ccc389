#include <gtest/gtest.h>

#include "controls/PianoKeyBoard.h"
#include "support/MessageLoop.h"

#include <atomic>
#include <thread>

// The keyboard's key reports arrive on the MIDI input thread while the message
// thread paints: the flags and the posted repaints must be safe there.
TEST (PianoKeyBoardThreads, HighlightsFromAnotherThreadReachTheDrawing)
{
    juce::MidiKeyboardState state;
    auto keyboard = std::make_unique<PianoKeyBoard> (state, juce::MidiKeyboardComponent::horizontalKeyboard);
    keyboard->setBounds (0, 0, 1142, 160);

    std::atomic<bool> done { false };

    std::thread midi ([&]
    {
        for (int round = 0; round < 200; ++round)
        {
            for (int key = 0; key < 88; key += 3)
            {
                keyboard->setDownKey (key);
                keyboard->setUpKey (key);
            }
        }

        keyboard->setDownKey (39);
        done = true;
    });

    juce::Image canvas (juce::Image::ARGB, 1142, 160, true);

    const bool finished = pumpMessagesUntil ([&]
    {
        juce::Graphics g (canvas);
        keyboard->paint (g);
        return done.load();
    }, 20000);

    midi.join();
    ASSERT_TRUE (finished);
    pumpMessages (20);

    EXPECT_TRUE (keyboard->isHighlighted (39));
    EXPECT_FALSE (keyboard->isHighlighted (0));

    // A repaint still pending when the keyboard goes is dropped with it.
    keyboard->setDownKey (1);
    keyboard.reset();
    pumpMessages (20);
}
