#pragma once

#include <gmock/gmock.h>

#include "support/device/SequencerKeyboardLine.h"
#include "support/device/SimulatedKeyboard.h"

// A keyboard's ports in the sequencer and the simulation behind them; the
// test fails on anything the keyboard did not expect.
struct SequencerKeyboard
{
    SequencerKeyboard (const std::string& client, const std::string& fromEditor, const std::string& toEditor)
        : line (client, fromEditor, toEditor), keyboard (line) {}

    ~SequencerKeyboard()
    {
        EXPECT_THAT (keyboard.surprises(), testing::IsEmpty());
    }

    SequencerKeyboard (const SequencerKeyboard&) = delete;
    SequencerKeyboard& operator= (const SequencerKeyboard&) = delete;

    SequencerKeyboardLine line;
    SimulatedKeyboard keyboard;
};
