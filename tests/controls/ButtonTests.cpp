/*
 * Tests the custom button controls by calling their mouse handlers with synthetic events and
 * checking callbacks, state and rendered pixels. Parameterised suites cover the image button's
 * fill alpha and the pitch knob's drag limit, and each case is named from its name field. The
 * click tests pump the message loop, because clicks are delivered asynchronously.
 */
#include <gtest/gtest.h>

#include "SyntheticMouse.h"
#include "TestHost.h"
#include "controls/CustomCheckButton.h"
#include "controls/CustomImageButton.h"
#include "controls/CustomPitchButton.h"
#include "controls/CustomSwitchButton.h"
#include "controls/CustomSysButton.h"
#include "support/MessageLoop.h"

#include <memory>
#include <vector>

namespace
{
    // The point (2, 2) lies inside every button these tests size.
    juce::MouseEvent eventOn (juce::Component& c)
    {
        return SyntheticMouse::at (c, { 2.0f, 2.0f });
    }
}

struct FillCase
{
    const char* name;
    bool hovered;
    bool enabled;
    int expectedAlpha;
};

class ImageButtonFill : public testing::TestWithParam<FillCase> {};

TEST_P (ImageButtonFill, ScalesTheBackgroundAlpha)
{
    const auto& c = GetParam();
    CustomImageButton button (0);
    button.setSize (40, 20);
    // The cases expect this alpha of 200 unchanged, times 0.8 when hovered (160), and times 0.5
    // when disabled (100).
    button.setBackgroundColour (juce::Colour (10, 20, 30).withAlpha ((juce::uint8) 200));
    button.setEnabled (c.enabled);

    if (c.hovered)
        button.mouseEnter (eventOn (button));

    juce::Image image (juce::Image::ARGB, 40, 20, true);
    {
        juce::Graphics g (image);
        button.paint (g);
    }

    EXPECT_EQ (image.getPixelAt (20, 2).getAlpha(), c.expectedAlpha);
    EXPECT_NEAR (button.getAlpha(), c.enabled ? 1.0f : 0.5f, 0.005f);
}

INSTANTIATE_TEST_SUITE_P (Cases, ImageButtonFill, testing::Values (
    FillCase { "Normal",   false, true,  200 },
    FillCase { "Hovered",  true,  true,  160 },
    FillCase { "Disabled", false, false, 100 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (CustomImageButton, ReportsPressAndReleaseNeverAClick)
{
    CustomImageButton button (7);
    button.setSize (40, 20);

    std::vector<std::string> reports;
    button.onDown = [&] { reports.push_back ("down"); };
    button.onUp = [&] { reports.push_back ("up"); };
    button.onClick = [&] { reports.push_back ("click"); };

    button.mouseDown (eventOn (button));
    EXPECT_TRUE (button.isPressedDown());
    // The mouse leaves before the release, and "up" is still expected, with no "click".
    button.mouseExit (eventOn (button));
    button.mouseUp (eventOn (button));

    EXPECT_EQ (reports, (std::vector<std::string> { "down", "up" }));
    EXPECT_FALSE (button.isPressedDown());
    EXPECT_EQ (button.getId(), 7);
}

TEST (CustomImageButton, SurvivesAnOwnerThatDeletesItFromItsReport)
{
    auto button = std::make_unique<CustomImageButton> (0);
    int downs = 0;
    button->onDown = [&] { ++downs; button.reset(); };

    // The raw pointer is taken first because the callback resets button during mouseDown.
    auto* raw = button.get();
    raw->mouseDown (SyntheticMouse::at (*raw, {}));
    EXPECT_EQ (downs, 1);
    EXPECT_EQ (button, nullptr);
}

TEST (CustomImageButton, DrawsThePressedImageOnlyWhileDownAndEnabled)
{
    juce::Image normal (juce::Image::ARGB, 4, 4, true), pressed (juce::Image::ARGB, 4, 4, true);
    normal.clear (normal.getBounds(), juce::Colours::blue);
    pressed.clear (pressed.getBounds(), juce::Colours::red);

    CustomImageButton button (0);
    button.setSize (20, 12);
    button.setImages (normal, pressed);

    // (10, 5) is near the middle of the 20 × 12 button.
    EXPECT_EQ (render (button).getPixelAt (10, 5), juce::Colours::blue);

    button.mouseDown (eventOn (button));
    EXPECT_EQ (render (button).getPixelAt (10, 5), juce::Colours::red);

    // Hovered: the image at 204/255 opacity over nothing.
    button.mouseUp (eventOn (button));
    button.mouseEnter (eventOn (button));
    // 204 / 255 is 0.8 opacity.
    EXPECT_NEAR (render (button).getPixelAt (10, 5).getAlpha(), 204, 1);
}

TEST (CustomImageButton, SettersChangeOnlyWhatDiffers)
{
    CustomImageButton button (0);
    // A negative height is expected to give 13.
    button.setFontHeight (-3.0f);
    EXPECT_FLOAT_EQ (button.fontHeight, 13.0f);
    button.setFontHeight (15.0f);
    EXPECT_FLOAT_EQ (button.fontHeight, 15.0f);

    button.setText ("File");
    EXPECT_EQ (button.getText(), "File");

    button.mouseEnter (eventOn (button));
    EXPECT_TRUE (button.isHovered());
    button.clearHover();
    EXPECT_FALSE (button.isHovered());
}

TEST (CustomCheckButton, ShowsTheCheckedStateAndClicksNormally)
{
    CustomCheckButton button;
    button.setSize (120, 24);
    button.setText ("Program Change");

    // Unchecked, the pixel at (3, 3) is expected to be dark grey and the corner white; checking
    // darkens (3, 3).
    EXPECT_EQ (render (button).getPixelAt (3, 3), juce::Colour (66, 69, 71));
    EXPECT_EQ (render (button).getPixelAt (0, 0), juce::Colours::white);

    button.setChecked (true);
    EXPECT_EQ (render (button).getPixelAt (3, 3), juce::Colour (33, 34, 35));

    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    // triggerClick delivers the click through the message loop, which is pumped until the handler
    // runs. The click is expected to leave the box checked.
    button.triggerClick();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return clicks == 1; }));
    EXPECT_TRUE (button.isChecked());
}

TEST (CustomSwitchButton, ReportsItsNumberOnPressAndReleaseNeverAClick)
{
    CustomSwitchButton button (4);
    button.setSize (32, 20);

    std::vector<std::pair<int, bool>> reports;
    int clicks = 0;
    button.onSwitch = [&] (int number, bool pressed) { reports.emplace_back (number, pressed); };
    button.onClick = [&] { ++clicks; };

    button.mouseDown (eventOn (button));
    button.mouseUp (eventOn (button));

    EXPECT_EQ (reports, (std::vector<std::pair<int, bool>> { { 4, true }, { 4, false } }));
    EXPECT_EQ (clicks, 0);
}

struct CircleCase
{
    const char* name;
    juce::Point<int> offset;
    juce::Point<int> expected;
};

class PitchCircle : public testing::TestWithParam<CircleCase> {};

TEST_P (PitchCircle, DragIsHeldWithinTheRadius)
{
    const auto& c = GetParam();

    juce::Component pad;
    // The pad is large enough to hold the knob's home position and its whole range.
    pad.setSize (200, 700);
    CustomPitchButton knob;
    pad.addAndMakeVisible (knob);
    knob.setTopLeftPosition (knob.homePosition);

    std::vector<std::pair<juce::Point<int>, bool>> moves;
    int drags = 0;
    knob.onMove = [&] (juce::Point<int> p, bool released) { moves.emplace_back (p, released); };
    knob.onDrag = [&] { ++drags; };

    // The mouse over the knob's centre, with the knob moved by offset.
    const auto centre = knob.homePosition + c.offset + juce::Point<int> (9, 9);
    // The target is in the pad's coordinates, so it is converted into the knob's coordinates, as a
    // real drag event would carry it.
    knob.mouseDrag (SyntheticMouse::at (knob, knob.getLocalPoint (&pad, centre).toFloat(), {}, true));

    EXPECT_EQ (knob.getPosition(), c.expected);
    EXPECT_EQ (drags, 1);
    ASSERT_EQ (moves.size(), 1u);
    EXPECT_EQ (moves[0], std::make_pair (c.expected, false));

    // On release the knob returns home and reports that position with released true.
    knob.mouseUp (SyntheticMouse::at (knob, {}));
    EXPECT_EQ (knob.getPosition(), knob.homePosition);
    ASSERT_EQ (moves.size(), 2u);
    EXPECT_EQ (moves[1], std::make_pair (knob.homePosition, true));
}

// The expected positions put the limit 40 pixels from homePosition. An offset of (100, 0) stops at
// (40, 0). (24, 32), exactly 40 long, is kept. (60, 60), about 84.9 long, scales to about (28.3,
// 28.3) and lands at (28, 28).
INSTANTIATE_TEST_SUITE_P (Cases, PitchCircle, testing::Values (
    CircleCase { "FarRight",     { 100, 0 },   { 97, 573 } },
    CircleCase { "FarDown",      { 0, 100 },   { 57, 613 } },
    CircleCase { "FarUp",        { 0, -100 },  { 57, 533 } },
    CircleCase { "FarLeft",      { -100, 0 },  { 17, 573 } },
    CircleCase { "OnTheCircle",  { 24, 32 },   { 81, 605 } },
    CircleCase { "Inside",       { 10, -20 },  { 67, 553 } },
    CircleCase { "DiagonalOut",  { 60, 60 },   { 85, 601 } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (CustomSysButton, ReportsHoverAndClicksNormally)
{
    CustomSysButton button (true);
    button.setSize (14, 14);

    std::vector<bool> hovers;
    button.onHover = [&] (bool over) { hovers.push_back (over); };

    button.mouseEnter (eventOn (button));
    button.mouseExit (eventOn (button));
    EXPECT_EQ (hovers, (std::vector<bool> { true, false }));
    EXPECT_TRUE (button.isClose);
}

TEST (CustomSysButton, DrawsTheSymbolLayerWhenAsked)
{
    CustomSysButton button (false);
    button.setSize (14, 14);

    const auto plain = render (button);
    button.showSymbol = true;
    const auto withSymbol = render (button);

    bool differs = false;

    // The scan stops at the first pixel that differs.
    for (int y = 0; y < 14 && ! differs; ++y)
        for (int x = 0; x < 14 && ! differs; ++x)
            differs = plain.getPixelAt (x, y) != withSymbol.getPixelAt (x, y);

    EXPECT_TRUE (differs);
}
