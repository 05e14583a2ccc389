#include <gtest/gtest.h>

#include "controls/CustomPitchButton.h"
#include "pitchpad/PitchPadValue.h"
#include "shell/surface/PadPositions.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace
{
    constexpr juce::Point<int> home { 57, 573 };
    constexpr int radius = 40;

    int distanceFromHome (int x, int y)
    {
        const int dx = x - home.x, dy = y - home.y;
        return (int) std::sqrt ((double) dx * dx + (double) dy * dy);
    }
}

struct TellingEntry
{
    int x, y;
    PadPosition position;
};

TEST (PadPositionTable, HoldsTheNineTellingEntries)
{
    const TellingEntry entries[] = {
        { 64, 64, { 57, 573 } }, { 64, 0, { 57, 607 } }, { 64, 127, { 57, 543 } },
        { 0, 64, { 25, 573 } }, { 127, 64, { 87, 574 } }, { 0, 0, { 26, 599 } },
        { 127, 127, { 87, 546 } }, { 127, 0, { 87, 600 } }, { 0, 127, { 26, 546 } } };

    for (const auto& e : entries)
    {
        EXPECT_EQ (padPositionTable[e.x * 128 + e.y], e.position) << e.x << ", " << e.y;
        EXPECT_EQ (padPosition (e.x, e.y), e.position) << e.x << ", " << e.y;
    }
}

TEST (PadPositionTable, LookupRefusesValuesOutsideTheAxes)
{
    EXPECT_FALSE (padPosition (-1, 0).has_value());
    EXPECT_FALSE (padPosition (0, -1).has_value());
    EXPECT_FALSE (padPosition (128, 0).has_value());
    EXPECT_FALSE (padPosition (0, 128).has_value());
    EXPECT_TRUE (padPosition (127, 127).has_value());
}

// Every entry lies in the pad's range and is a place the knob itself can be
// dragged to: within its radius, or onto its circle by its own rule.
TEST (PadPositionTable, EveryEntryIsInRangeAndReachableByTheKnob)
{
    std::set<std::pair<int, int>> onCircle;

    for (int dy = -400; dy <= 400; ++dy)
        for (int dx = -400; dx <= 400; ++dx)
            if (distanceFromHome (home.x + dx, home.y + dy) > radius)
            {
                const auto p = CustomPitchButton::pointOnCircle (home + juce::Point<int> (dx, dy), home, radius);
                onCircle.insert ({ p.x, p.y });
            }

    for (int i = 0; i < PadPositions::count; ++i)
    {
        const auto p = padPositionTable[i];
        const auto where = testing::Message() << "entry " << i / 128 << ", " << i % 128 << " at " << p.x << ", " << p.y;

        EXPECT_TRUE (p.x >= 17 && p.x <= 87 && p.y >= 543 && p.y <= 611) << where;
        EXPECT_LT (std::hypot (p.x - home.x, p.y - home.y), 41.5) << where;
        EXPECT_TRUE (distanceFromHome (p.x, p.y) <= radius || onCircle.count ({ p.x, p.y }) == 1) << where;
    }
}

// One pixel moves a raw value by 1.6 and the curve by up to 3, so within one
// of (X, Y) on each axis is the closest a pixel grid gives everywhere (127 is
// out of the pad's range: 126 is the most it reads there). Wherever the knob's
// circle holds such a place, the entry must give back values that close.
// Elsewhere (toward the corners, outside the circle) the entry lies on the
// rim and reads back within 11, as the lower left corner itself does (0, 11).
TEST (PadPositionTable, TheKnobsOwnValuesComeBackCloseToTheEntry)
{
    const auto near = [] (int a, int b) { return std::abs (a - b) <= 1; };

    // The columns and rows of the pad whose own value is near each value.
    std::vector<std::vector<int>> leftsNear (128), topsNear (128);

    for (int value = 0; value < 128; ++value)
    {
        for (int left = 17; left <= 87; ++left)
            if (near (pitchPadValues (left, home.y).x, value))
                leftsNear[(size_t) value].push_back (left);

        for (int top = 543; top <= 611; ++top)
            if (near (pitchPadValues (home.x, top).y, value))
                topsNear[(size_t) value].push_back (top);
    }

    int corners = 0;

    for (int x = 0; x < 128; ++x)
    {
        for (int y = 0; y < 128; ++y)
        {
            bool reachable = false;

            for (int left : leftsNear[(size_t) x])
                for (int top : topsNear[(size_t) y])
                    reachable = reachable || distanceFromHome (left, top) <= radius;

            const auto p = padPositionTable[x * 128 + y];
            const auto values = pitchPadValues (p.x, p.y);
            const auto where = testing::Message() << "entry " << x << ", " << y << " at " << p.x << ", " << p.y
                                                  << " reads " << values.x << ", " << values.y;

            if (reachable)
            {
                EXPECT_TRUE (near (values.x, x) && near (values.y, y)) << where;
            }
            else
            {
                ++corners;
                EXPECT_LE (std::abs (values.x - x), 11) << where;
                EXPECT_LE (std::abs (values.y - y), 11) << where;
                EXPECT_GE (distanceFromHome (p.x, p.y), radius - 1) << where;
            }
        }
    }

    // Only the four corners lie outside.
    EXPECT_GT (corners, 4);
    EXPECT_LT (corners, 400);
}
