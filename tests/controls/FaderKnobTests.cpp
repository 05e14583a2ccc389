/*
 * Checks the fader and the knob against their value boxes, the reports they make and their
 * drawing. Counting wraps each control to count the asynchronous valueChanged calls, so
 * setAndSettle can set a value and wait for it to land. Fader and Knob each pair a control with a
 * box and record each (id, value) report. The value runs from 0 to 100 and the box shows it
 * rounded on a 0 to 127 scale. A new control starts locked; setInteractive(true) lets drags, and
 * the fader's wheel, move it.
 */
#include <gtest/gtest.h>

#include "SyntheticMouse.h"
#include "TestHost.h"
#include "controls/TSlider.h"
#include "controls/VSlider.h"
#include "support/MessageLoop.h"

#include <vector>

namespace
{
    using Reports = std::vector<std::pair<int, int>>;

    // Counts the asynchronous value changes, so that tests can wait for them.
    template <typename Control>
    struct Counting : Control
    {
        using Control::Control;
        // The base handler runs first, so whatever it updates is done by the time the count rises.
        void valueChanged() override    { Control::valueChanged(); ++changes; }
        int changes = 0;
    };

    // A fader with a value box, as the surface sets it up.
    struct Fader
    {
        Fader()
        {
            fader.setSize (20, 68);
            fader.setValueEditor (&box);
            // Every report is kept, so a test can check exactly which reports came and in what
            // order.
            fader.onValue = [this] (int id, int value) { reports.emplace_back (id, value); };
        }

        void setAndSettle (double value)
        {
            const int before = fader.changes;
            fader.setValue (value);
            // setValue takes effect asynchronously, so this waits for a valueChanged later than
            // the count taken before; the assert fails if none comes.
            ASSERT_TRUE (pumpMessagesUntil ([&] { return fader.changes > before; }));
        }

        Counting<VSlider> fader { 3 };
        juce::TextEditor box;
        Reports reports;
    };

    struct Knob
    {
        Knob()
        {
            knob.setSize (55, 58);
            knob.setValueEditor (&box);
            knob.setOnValue ([this] (int id, int value) { reports.emplace_back (id, value); });
        }

        void setAndSettle (double value)
        {
            const int before = knob.changes;
            knob.setValue (value);
            ASSERT_TRUE (pumpMessagesUntil ([&] { return knob.changes > before; }));
            // The ring can catch up later than valueChanged, so this also waits until it holds the
            // value to within 1e-9.
            ASSERT_TRUE (pumpMessagesUntil ([&] { return std::abs (knob.getRing().getValue() - value) < 1e-9; }));
        }

        Counting<TSlider> knob { 5 };
        juce::TextEditor box;
        Reports reports;
    };
}

struct ScaleCase
{
    double value;
    const char* shown;
};

class FaderScale : public testing::TestWithParam<ScaleCase> {};

// The cases fit value * 127 / 100 rounded to nearest: 50 gives 63.5, shown as 64; 0.4 gives 0.508,
// shown as 1; 0.39 gives 0.495, shown as 0; 99.6 gives 126.49, shown as 126. A value set by the
// program makes no report.
TEST_P (FaderScale, ValueBoxShowsTheRoundedMidiValueAndNothingIsReported)
{
    Fader f;
    f.setAndSettle (GetParam().value);
    EXPECT_EQ (f.box.getText(), GetParam().shown);
    EXPECT_TRUE (f.reports.empty());   // set by the program, no button down
}

INSTANTIATE_TEST_SUITE_P (Cases, FaderScale, testing::Values (
    ScaleCase { 100.0, "127" }, ScaleCase { 50.0, "64" }, ScaleCase { 0.4, "1" },
    ScaleCase { 0.39, "0" }, ScaleCase { 99.7, "127" }, ScaleCase { 99.6, "126" }));

// A new fader is locked. A press reports 50 * 1.27 = 63.5 with the fraction dropped, as 63 under
// id 3, and the drag that follows leaves the value at 50.
TEST (VSlider, LockedPressReportsTheTruncatedValueAndDoesNotMove)
{
    Fader f;
    f.setAndSettle (50.0);
    ASSERT_TRUE (f.fader.isLocked());

    f.fader.mouseDown (SyntheticMouse::at (f.fader, { 10.0f, 2.0f }));
    f.fader.mouseDrag (SyntheticMouse::at (f.fader, { 10.0f, 60.0f }, { 10.0f, 2.0f }, true));
    f.fader.mouseUp (SyntheticMouse::at (f.fader, { 10.0f, 60.0f }));
    pumpMessages (20);

    EXPECT_EQ (f.reports, (Reports { { 3, 63 } }));
    EXPECT_DOUBLE_EQ (f.fader.getValue(), 50.0);
}

// A drag from near the bottom to the top takes the unlocked fader to 100, and the box reads 127.
TEST (VSlider, UnlockedDragMovesTheValue)
{
    Fader f;
    f.fader.setInteractive (true);

    f.fader.mouseDown (SyntheticMouse::at (f.fader, { 10.0f, 60.0f }));
    f.fader.mouseDrag (SyntheticMouse::at (f.fader, { 10.0f, 0.0f }, { 10.0f, 60.0f }, true));
    f.fader.mouseUp (SyntheticMouse::at (f.fader, { 10.0f, 0.0f }));

    EXPECT_DOUBLE_EQ (f.fader.getValue(), 100.0);
    EXPECT_EQ (f.box.getText(), "127");
}

struct WheelCase
{
    const char* name;
    std::vector<float> deltas;
    double expected;
};

class FaderWheel : public testing::TestWithParam<WheelCase> {};

TEST_P (FaderWheel, MovesWholeHalfSteps)
{
    Fader f;
    f.fader.setInteractive (true);
    f.setAndSettle (50.0);

    for (auto delta : GetParam().deltas)
    {
        f.fader.mouseWheelMove (SyntheticMouse::at (f.fader, {}), SyntheticMouse::wheel (delta));
        EXPECT_EQ (f.fader.wheelAccumulator, 0);
    }

    EXPECT_DOUBLE_EQ (f.fader.getValue(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P (Cases, FaderWheel, testing::Values (
    WheelCase { "OneStep",            { 0.3f },                  50.5 },
    WheelCase { "TooSmall",           { 0.1f },                  50.0 },
    WheelCase { "NoRemainderCarried", { 0.1f, 0.1f, 0.1f },      50.0 },
    WheelCase { "Down",               { -0.3f },                 49.5 },
    WheelCase { "Large",              { 1.0f },                  52.5 },
    // One notch of a wheel on Linux: 50/256, so 5 x delta stays below 1.
    WheelCase { "LinuxNotch",         { 50.0f / 256.0f },        50.0 },
    WheelCase { "LinuxNotches",       { 50.0f / 256.0f, 50.0f / 256.0f }, 50.0 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (VSlider, LockedWheelDoesNothing)
{
    Fader f;
    f.setAndSettle (50.0);
    f.fader.mouseWheelMove (SyntheticMouse::at (f.fader, {}), SyntheticMouse::wheel (1.0f));
    pumpMessages (20);
    EXPECT_DOUBLE_EQ (f.fader.getValue(), 50.0);
}

// At 100 the track at (10, 40) is drawn red, and at 0 that pixel is not red.
TEST (VSlider, TrackAndThumbFollowTheValue)
{
    const juce::Colour red (165, 19, 24);
    Fader f;

    f.setAndSettle (100.0);
    auto image = render (f.fader);
    EXPECT_EQ (image.getPixelAt (10, 40), red);

    f.setAndSettle (0.0);
    image = render (f.fader);
    EXPECT_NE (image.getPixelAt (10, 40), red);
}

// For each value, the cap must be rotated about the centre of its bounds, using integer halves of
// width and height, by capAngleFor(value). The angle runs from -2.5 at 0 to 2.5 at 100. The last
// value set is 100, so the box ends at 127.
TEST (TSlider, CapTurnsWithTheValue)
{
    Knob k;

    for (double value : { 10.0, 0.0, 50.0, 100.0 })
    {
        k.setAndSettle (value);
        const auto b = k.knob.getCap().getBounds();
        const auto expected = juce::AffineTransform::rotation (TSlider::capAngleFor (value),
                                                               (float) (b.getX() + b.getWidth() / 2),
                                                               (float) (b.getY() + b.getHeight() / 2));
        EXPECT_TRUE (k.knob.getCap().getTransform() == expected) << value;
        EXPECT_DOUBLE_EQ (k.knob.getRing().getValue(), value);
    }

    EXPECT_FLOAT_EQ (TSlider::capAngleFor (0.0), -2.5f);
    EXPECT_FLOAT_EQ (TSlider::capAngleFor (100.0), 2.5f);
    EXPECT_EQ (k.box.getText(), "127");
    EXPECT_TRUE (k.reports.empty());
}

// Even before any value is set, the cap shows the angle for 0, turned about (27, 29), which is 55
// / 2 and 58 / 2 in integer halves.
TEST (TSlider, ANewKnobShowsItsCapTurnedToZero)
{
    TSlider knob (0);
    knob.setSize (55, 58);
    EXPECT_TRUE (knob.getCap().getTransform() == juce::AffineTransform::rotation (-2.5f, 27.0f, 29.0f));
}

// The input layer is the last child, so it is on top and gets the mouse; it covers the whole knob.
TEST (TSlider, LayersAreStackedWithTheMouseInputOnTop)
{
    TSlider knob (0);
    knob.setSize (55, 58);
    ASSERT_EQ (knob.getNumChildComponents(), 3);
    EXPECT_EQ (knob.getChildComponent (0), &knob.getCap());
    EXPECT_EQ (knob.getChildComponent (1), &knob.getRing());
    EXPECT_EQ (knob.getChildComponent (2), &knob.getKnob());
    EXPECT_EQ (knob.getKnob().getBounds(), knob.getLocalBounds());
}

// Like the fader, a locked press on the input reports 63 under this knob's id 5 and does not
// change the value.
TEST (TSlider, LockedPressReportsTheTruncatedValue)
{
    Knob k;
    k.setAndSettle (50.0);

    auto& input = k.knob.getKnob();
    input.mouseDown (SyntheticMouse::at (input, { 27.0f, 5.0f }));
    pumpMessages (20);

    EXPECT_EQ (k.reports, (Reports { { 5, 63 } }));
    EXPECT_DOUBLE_EQ (k.knob.getValue(), 50.0);
}

TEST (TSlider, LockedKnobIgnoresDragsLeftOverFromAnUnlockedDrag)
{
    Knob k;
    k.setAndSettle (50.0);
    auto& input = k.knob.getKnob();
    const juce::Point<float> top { 27.0f, 5.0f }, right { 50.0f, 30.0f }, left { 5.0f, 30.0f };

    // Play Mode: a drag turns the knob; the mode changes before the release.
    k.knob.setInteractive (true);
    input.mouseDown (SyntheticMouse::at (input, top));
    input.mouseDrag (SyntheticMouse::at (input, right, top, true));
    const double afterPlay = k.knob.getValue();
    EXPECT_GT (afterPlay, 50.0);

    // Edit Mode: the rest of that drag, and a press with a drag of its own, change nothing.
    k.knob.setInteractive (false);
    input.mouseDrag (SyntheticMouse::at (input, left, top, true));
    input.mouseUp (SyntheticMouse::at (input, left));
    input.mouseDown (SyntheticMouse::at (input, right));
    input.mouseDrag (SyntheticMouse::at (input, left, right, true));
    input.mouseUp (SyntheticMouse::at (input, left));
    pumpMessages (20);

    // Only the part of the drag made while unlocked changed the value.
    EXPECT_DOUBLE_EQ (k.knob.getValue(), afterPlay);
}

// The knob stays at 50 after the wheel event, even while unlocked.
TEST (TSlider, WheelNeverTurnsTheKnob)
{
    Knob k;
    k.knob.setInteractive (true);
    k.setAndSettle (50.0);

    auto& input = k.knob.getKnob();
    input.mouseWheelMove (SyntheticMouse::at (input, {}), SyntheticMouse::wheel (1.0f));
    pumpMessages (20);
    EXPECT_DOUBLE_EQ (k.knob.getValue(), 50.0);
}
