/*
 * Drives PitchPanel with synthetic mouse events over a CustomPitchButton and checks where the knob
 * ends up and what it reports. A press first goes to onPadPress with the screen point. Here that
 * handler puts the knob's centre, 9 pixels in from its top-left, under the pointer. The press, the
 * drags and the release then reach the panel's target. Further tests cover a missing press
 * handler, a cleared target and a target whose knob has been destroyed.
 */
#include <gtest/gtest.h>

#include "SyntheticMouse.h"

#include "controls/CustomPitchButton.h"
#include "shell/surface/PitchPanel.h"

#include <utility>
#include <vector>

namespace
{
    // The pad's corner of the main component: the knob at rest and the panel
    // over it, the panel's press moving the knob under the pointer.
    struct Pad
    {
        juce::Component surface;
        CustomPitchButton knob;
        PitchPanel panel;
        std::vector<std::pair<juce::Point<int>, bool>> moves;
        std::vector<juce::Point<int>> presses;

        Pad()
        {
            surface.setBounds (0, 0, 200, 700);
            surface.addAndMakeVisible (knob);
            knob.setTopLeftPosition (knob.homePosition);
            surface.addAndMakeVisible (panel);
            panel.setBounds (27, 542, 80, 80);
            panel.target = &knob;

            knob.onMove = [this] (juce::Point<int> p, bool released) { moves.emplace_back (p, released); };
            panel.onPadPress = [this] (int screenX, int screenY)
            {
                presses.emplace_back (screenX, screenY);
                knob.setTopLeftPosition (juce::Point<int> (screenX, screenY) - surface.getScreenPosition() - juce::Point<int> (9, 9));
            };
        }

        juce::MouseEvent at (juce::Point<int> local, juce::Point<int> press = {}, bool dragged = false)
        {
            // press is the point where the drag began and dragged marks a drag; both default to a
            // plain press.
            return SyntheticMouse::at (panel, local.toFloat(), press.toFloat(), dragged);
        }
    };
}

TEST (PitchPanel, APressMovesTheKnobUnderThePointerAndDragsIt)
{
    Pad pad;
    pad.panel.mouseDown (pad.at ({ 60, 20 }));

    // The panel's (60, 20) is the surface's (87, 562): the knob's centre goes there.
    ASSERT_EQ (pad.presses.size(), 1u);
    EXPECT_EQ (pad.presses[0], pad.surface.getScreenPosition() + juce::Point<int> (87, 562));
    EXPECT_EQ (pad.knob.getPosition(), juce::Point<int> (78, 553));
    ASSERT_EQ (pad.moves.size(), 1u);
    EXPECT_EQ (pad.moves[0], std::make_pair (juce::Point<int> (78, 553), false));
}

TEST (PitchPanel, APressOutsideTheCircleIsHeldOnItAtOnce)
{
    Pad pad;
    // Panel (79, 0) is surface (106, 542), so the handler asks for top-left (97, 533). That point
    // lies beyond the knob's radius and is pulled onto its circle before the first move is
    // reported.
    pad.panel.mouseDown (pad.at ({ 79, 0 }));

    const auto onCircle = CustomPitchButton::pointOnCircle ({ 97, 533 }, pad.knob.homePosition, pad.knob.radius);
    EXPECT_EQ (pad.knob.getPosition(), onCircle);
    ASSERT_EQ (pad.moves.size(), 1u);
    EXPECT_EQ (pad.moves[0].first, onCircle);
}

TEST (PitchPanel, DragsAndTheReleaseReachTheKnobUnchanged)
{
    Pad pad;
    pad.panel.mouseDown (pad.at ({ 30, 31 }));
    // The drag moves the pointer 10 pixels right of surface (57, 573), so the knob's top-left goes
    // from (48, 564) to (58, 564), and onPadPress is not called again.
    pad.panel.mouseDrag (pad.at ({ 40, 31 }, { 30, 31 }, true));

    EXPECT_EQ (pad.knob.getPosition(), juce::Point<int> (58, 564));
    EXPECT_EQ (pad.presses.size(), 1u);

    pad.panel.mouseUp (pad.at ({ 40, 31 }, { 30, 31 }, true));
    // Release sends the knob home and reports the move with the released flag set.
    EXPECT_EQ (pad.knob.getPosition(), pad.knob.homePosition);

    ASSERT_EQ (pad.moves.size(), 3u);
    EXPECT_EQ (pad.moves[1], std::make_pair (juce::Point<int> (58, 564), false));
    EXPECT_EQ (pad.moves[2], std::make_pair (pad.knob.homePosition, true));
}

TEST (PitchPanel, WithoutAPressHandlerOrTargetNothingBreaks)
{
    Pad pad;
    pad.panel.onPadPress = nullptr;
    pad.panel.mouseDown (pad.at ({ 30, 31 }));

    // The knob was not moved first: the drag alone puts its centre under the pointer.
    EXPECT_EQ (pad.knob.getPosition(), juce::Point<int> (48, 564));

    // With no target, the press, drag and release reach no knob, so only the earlier move stays
    // recorded.
    pad.panel.target = nullptr;
    pad.panel.mouseDown (pad.at ({ 10, 10 }));
    pad.panel.mouseDrag (pad.at ({ 11, 10 }, { 10, 10 }, true));
    pad.panel.mouseUp (pad.at ({ 11, 10 }));
    EXPECT_EQ (pad.moves.size(), 1u);
}

TEST (PitchPanel, AKnobThatIsGoneIsNotReached)
{
    PitchPanel panel;
    panel.setBounds (0, 0, 80, 80);

    {
        auto knob = std::make_unique<CustomPitchButton>();
        panel.target = knob.get();
    }

    panel.mouseDown (SyntheticMouse::at (panel, { 5.0f, 5.0f }));
    // Once the knob is destroyed the target reads back null, and the press must not touch it.
    EXPECT_EQ (panel.target.getComponent(), nullptr);
}
