/*
 * Checks readPlayModeData, which turns one incoming message into a surface event, against a table
 * of cases. Each case gives the bytes, the joystick state handed in and the event expected. The
 * cases cover keys, volume, the two pitch axes, multi changes and broken framing. Only the fields
 * that belong to the expected kind are compared, so the defaults in ReadCase never matter for the
 * other kinds.
 */
#include <gtest/gtest.h>

#include "shell/surface/IncomingPlayEvent.h"

#include <ostream>

namespace
{
    using Kind = IncomingPlayEvent::Kind;
    using Joystick = IncomingPlayEvent::Joystick;

    // Builds a well-formed eleven-byte message with kind, param and value at indices 7, 8 and 9,
    // between a fixed opening run and the closing 0xF7.
    MidiBytes message (uint8_t kind, uint8_t param, uint8_t value)
    {
        return { 0xF0, 0x07, 0x07, 0x43, 0x00, 0x10, 0x06, kind, param, value, 0xF7 };
    }

    struct ReadCase
    {
        const char* name;
        MidiBytes bytes;
        // The joystick as it stood before the message: a pitch message changes one axis and takes
        // the other axis from here.
        Joystick before;
        Kind kind;
        // -1 and the empty values mark fields the case does not expect; each one is read only when
        // the kind matches.
        int key = -1;
        int volumeDisplay = 0;
        Joystick joystick {};
        PadPosition knob {};
        int multi = -1;
    };

    // Lets gtest name a failing case by its name instead of dumping its bytes.
    void PrintTo (const ReadCase& c, std::ostream* os)    { *os << c.name; }

    ReadCase nothing (const char* name, MidiBytes bytes, Joystick before = {})
    {
        return { name, std::move (bytes), before, Kind::none };
    }

    ReadCase key (const char* name, MidiBytes bytes, Kind kind, int index)
    {
        return { name, std::move (bytes), {}, kind, index };
    }

    ReadCase volume (const char* name, MidiBytes bytes, int display)
    {
        return { name, std::move (bytes), {}, Kind::volume, -1, display };
    }

    // after is the joystick expected once the message is read, and knob is the pad position
    // expected for it.
    ReadCase pitch (const char* name, MidiBytes bytes, Joystick before, Kind kind, Joystick after, PadPosition knob)
    {
        return { name, std::move (bytes), before, kind, -1, 0, after, knob };
    }

    ReadCase multi (const char* name, MidiBytes bytes, int index)
    {
        return { name, std::move (bytes), {}, Kind::multiChange, -1, 0, {}, {}, index };
    }
}

class ReadPlayModeData : public testing::TestWithParam<ReadCase> {};

TEST_P (ReadPlayModeData, GivesTheSurfaceEvent)
{
    const auto& c = GetParam();
    const auto event = readPlayModeData (c.bytes, c.before);

    // ASSERT stops the test on a wrong kind, so the switch below compares only the fields that
    // kind carries.
    ASSERT_EQ (event.kind, c.kind);

    switch (c.kind)
    {
        case Kind::keyDown:
        case Kind::keyUp:
            EXPECT_EQ (event.key, c.key);
            break;

        case Kind::volume:
            EXPECT_EQ (event.volumeDisplay, c.volumeDisplay);
            break;

        case Kind::pitchX:
        case Kind::pitchY:
            EXPECT_EQ (event.joystick.x, c.joystick.x);
            EXPECT_EQ (event.joystick.y, c.joystick.y);
            EXPECT_EQ (event.knob, c.knob);
            break;

        case Kind::multiChange:
            EXPECT_EQ (event.multi, c.multi);
            break;

        case Kind::none:
            break;
    }
}

// Worked examples: volume shows value * 100 / 127 truncated, so 64 gives 50 and 1 gives 0. Keys
// run from 0 to 87, a value of 0 means release, and a value byte above 127 reads as 127. The
// ten-byte case still reads because its value byte is the closing byte itself, which is nonzero
// and so gives keyDown. The last case takes 0x00, 0x10 and 0x00 from indices 7 to 9 and gives
// keyUp of key 16.
INSTANTIATE_TEST_SUITE_P (Messages, ReadPlayModeData, testing::Values (
    key ("KeyPressed", message (0, 60, 100), Kind::keyDown, 60),
    key ("KeyReleased", message (0, 60, 0), Kind::keyUp, 60),
    key ("LowestKey", message (0, 0, 1), Kind::keyDown, 0),
    key ("HighestKey", message (0, 87, 127), Kind::keyDown, 87),
    nothing ("KeyPastTheKeyboard", message (0, 88, 100)),
    nothing ("KeyWithParam100", message (0, 100, 100)),
    nothing ("KeyWithAHighByte", message (0, 0xC8, 100)),
    key ("VelocityAbove127CountsAs127", message (0, 5, 0x90), Kind::keyDown, 5),
    volume ("VolumeAtTheTop", message (1, 1, 127), 100),
    volume ("VolumeHalfTruncated", message (1, 1, 64), 50),
    volume ("VolumeLowTruncated", message (1, 1, 1), 0),
    volume ("VolumeAbove127CountsAs127", message (1, 1, 0xFF), 100),
    pitch ("PitchXToTheLeft", message (1, 31, 0), { 64, 64 }, Kind::pitchX, { 0, 64 }, { 25, 573 }),
    pitch ("PitchYToTheTopKeepsX", message (1, 32, 127), { 0, 64 }, Kind::pitchY, { 0, 127 }, { 26, 546 }),
    pitch ("PitchBackToTheCentre", message (1, 31, 64), { 0, 64 }, Kind::pitchX, { 64, 64 }, { 57, 573 }),
    pitch ("PitchAbove127CountsAs127", message (1, 31, 0xF0), { 64, 64 }, Kind::pitchX, { 127, 64 }, { 87, 574 }),
    nothing ("PitchWithTheOtherAxisOutOfRange", message (1, 31, 10), { 64, 300 }),
    nothing ("PitchWithTheOtherAxisNegative", message (1, 32, 10), { -1, 64 }),
    nothing ("AFaderIsNotFollowed", message (1, 5, 100)),
    nothing ("AKnobIsNotFollowed", message (1, 13, 100)),
    nothing ("ControllerWithAHighByte", message (1, 0x81, 100)),
    multi ("MultiFive", message (2, 5, 0), 5),
    multi ("LastMulti", message (2, 127, 0), 127),
    nothing ("MultiPastTheBank", message (2, 0x80, 0)),
    nothing ("MultiWithAHighByte", message (2, 0xFF, 0)),
    nothing ("UnknownKind", message (3, 1, 1)),
    nothing ("KindWithAHighByte", message (0x80, 1, 1)),
    key ("TenBytesStillRead", { 0xF0, 0x07, 0x07, 0x43, 0x00, 0x10, 0x06, 0x00, 0x3C, 0xF7 }, Kind::keyDown, 60),
    nothing ("NineBytes", { 0xF0, 0x07, 0x07, 0x43, 0x00, 0x10, 0x00, 0x3C, 0xF7 }),
    nothing ("Empty", {}),
    nothing ("OneByte", { 0xF0 }),
    nothing ("NoStartByte", { 0x00, 0x07, 0x07, 0x43, 0x00, 0x10, 0x06, 0x00, 0x3C, 0x64, 0xF7 }),
    nothing ("NoEndByte", { 0xF0, 0x07, 0x07, 0x43, 0x00, 0x10, 0x06, 0x00, 0x3C, 0x64, 0x00 }),
    key ("LongerMessageReadsBytes7To9", { 0xF0, 0x7E, 0x10, 0x07, 0x03, 0x00, 0x45, 0x00, 0x10, 0x00, 0x49, 0x54, 0xF7 },
         Kind::keyUp, 16)),
    [] (const auto& testCase) { return std::string (testCase.param.name); });
