// The pitch pad's rule: the curve from the pad's raw value to the value sent,
// and the values of the knob where it is drawn.
#include <gtest/gtest.h>

#include "pitchpad/PitchCurve.h"
#include "pitchpad/PitchPadValue.h"

#include <string>

// Raw values 0 to 14 send 0 (dead zone), 62 to 66 send 64 (flat centre), and 112 to 127 send 127.
// Between them the curve climbs from 1 at 15 to 63 at 61, and from 65 at 67 to 126 at 111.
TEST (PitchCurve, HasItsDeadZoneFlatCentreAndTop)
{
    for (size_t raw = 0; raw <= 14; ++raw)
        EXPECT_EQ (pitchCurve[raw], 0) << raw;

    EXPECT_EQ (pitchCurve[15], 1);
    EXPECT_EQ (pitchCurve[61], 63);

    for (size_t raw = 62; raw <= 66; ++raw)
        EXPECT_EQ (pitchCurve[raw], 64) << raw;

    EXPECT_EQ (pitchCurve[67], 65);
    EXPECT_EQ (pitchCurve[111], 126);

    for (size_t raw = 112; raw < 128; ++raw)
        EXPECT_EQ (pitchCurve[raw], 127) << raw;

    // No entry is below the one before it, so a larger raw value never sends a smaller one.
    for (size_t raw = 1; raw < 128; ++raw)
        EXPECT_GE (pitchCurve[raw], pitchCurve[raw - 1]) << raw;
}

// One row: the knob's top-left point, the x and y values expected there, and the name the row's
// test takes.
struct PadValueCase
{
    const char* name;
    juce::Point<int> knob;
    PitchPadValues values;
};

class PadValues : public testing::TestWithParam<PadValueCase> {};

TEST_P (PadValues, FromTheKnobsTopLeft)
{
    const auto& c = GetParam();
    // The streamed pair prints the computed x and y when the comparison fails.
    EXPECT_EQ (pitchPadValues (c.knob.x, c.knob.y), c.values)
        << pitchPadValues (c.knob.x, c.knob.y).x << ", " << pitchPadValues (c.knob.x, c.knob.y).y;
}

// At rest (57,573) both values are 64. Forty pixels right or up reaches 127, forty left or down
// reaches 0, and beyond that the values stay at the limits. x 26 is still in the curve's dead
// zone, while 27 is its first step.
INSTANTIATE_TEST_SUITE_P (Cases, PadValues, testing::Values (
    PadValueCase { "AtRest",                 { 57, 573 }, { 64, 64 } },
    PadValueCase { "FarLeftOfTheCircle",     { 17, 573 }, { 0, 64 } },
    PadValueCase { "LastOfTheDeadZone",      { 26, 573 }, { 0, 64 } },
    PadValueCase { "FirstPastTheDeadZone",   { 27, 573 }, { 1, 64 } },
    PadValueCase { "LeftOfTheEdge",          { 10, 573 }, { 0, 64 } },
    PadValueCase { "FarRightLimitedTo127",   { 97, 573 }, { 127, 64 } },
    PadValueCase { "FarUpLimitedTo127",      { 57, 533 }, { 64, 127 } },
    PadValueCase { "OnTheBottomEdge",        { 57, 613 }, { 64, 0 } },
    PadValueCase { "BelowTheBottomEdge",     { 57, 640 }, { 64, 0 } },
    PadValueCase { "CentreIsFlat",           { 58, 572 }, { 64, 64 } },
    PadValueCase { "JustPastTheFlatCentre",  { 59, 571 }, { 65, 65 } },
    PadValueCase { "LowerLeftCorner",        { 26, 599 }, { 0, 11 } },
    PadValueCase { "RightAndTop",            { 87, 543 }, { 126, 126 } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });
