// Writes the pitch pad's position table as a C++ source: for every pair of
// joystick values (X, Y) the knob position, inside the knob's circle and the
// pad's range, whose own pad values come closest to (X, Y). Among equally
// close positions the one nearest a guide line through the fixed entries wins,
// so flat stretches of the curve (dead zone, centre) map to steady places.
// The output is the same byte for byte on every run.

#include "pitchpad/PitchPadValue.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
    constexpr int side = 128;
    constexpr int homeX = 57, homeY = 573, radius = 40;
    constexpr int leftmost = 17, rightmost = 87, topmost = 543, bottommost = 611;

    struct Fixed { int x, y, left, top; };

    // The entries the keyboard's joystick is known to show at.
    constexpr Fixed fixedEntries[] = {
        { 64, 64, 57, 573 }, { 64, 0, 57, 607 }, { 64, 127, 57, 543 },
        { 0, 64, 25, 573 }, { 127, 64, 87, 574 }, { 0, 0, 26, 599 },
        { 127, 127, 87, 546 }, { 127, 0, 87, 600 }, { 0, 127, 26, 546 } };

    struct Candidate
    {
        int left, top;
        PitchPadValues values;
    };

    // The knob's own distance rule: a drag within this keeps its position.
    bool insideCircle (int left, int top)
    {
        const int dx = left - homeX, dy = top - homeY;
        return (int) std::sqrt ((double) dx * dx + (double) dy * dy) <= radius;
    }

    // Piecewise linear through the fixed entries of each axis.
    double guide (int value, double atZero, double atCentre, double atTop)
    {
        if (value <= 64)
            return atZero + (atCentre - atZero) * value / 64.0;

        return atCentre + (atTop - atCentre) * (value - 64) / 63.0;
    }

    struct Score
    {
        int worst, total;
        double away;
        bool operator< (const Score& o) const
        {
            if (worst != o.worst) return worst < o.worst;
            if (total != o.total) return total < o.total;
            return away < o.away;
        }
    };

    Candidate closest (const std::vector<Candidate>& candidates, int x, int y)
    {
        const double gx = guide (x, 25.0, 57.0, 87.0);
        const double gy = guide (y, 607.0, 573.0, 543.0);

        const Candidate* best = nullptr;
        Score bestScore {};

        for (const auto& c : candidates)
        {
            const int ex = std::abs (c.values.x - x), ey = std::abs (c.values.y - y);
            const double ax = c.left - gx, ay = c.top - gy;
            const Score score { ex > ey ? ex : ey, ex + ey, ax * ax + ay * ay };

            // Candidates run in a fixed order, so ties keep the first.
            if (best == nullptr || score < bestScore)
            {
                best = &c;
                bestScore = score;
            }
        }

        return *best;
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <output.cpp>\n", argv[0]);
        return 2;
    }

    std::vector<Candidate> candidates;

    for (int top = topmost; top <= bottommost; ++top)
        for (int left = leftmost; left <= rightmost; ++left)
            if (insideCircle (left, top))
                candidates.push_back ({ left, top, pitchPadValues (left, top) });

    std::vector<Candidate> table ((size_t) side * side);

    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y)
            table[(size_t) (x * side + y)] = closest (candidates, x, y);

    for (const auto& f : fixedEntries)
        table[(size_t) (f.x * side + f.y)] = { f.left, f.top, pitchPadValues (f.left, f.top) };

    FILE* out = std::fopen (argv[1], "wb");

    if (out == nullptr)
    {
        std::perror (argv[1]);
        return 1;
    }

    std::fprintf (out, "// Made by tools/pad/MakePadPositions.cpp. Do not edit.\n\n"
                       "#include \"shell/surface/PadPositions.h\"\n\n"
                       "const PadPosition padPositionTable[PadPositions::count] = {\n");

    for (int x = 0; x < side; ++x)
    {
        std::fprintf (out, "    // X %d\n", x);

        for (int y = 0; y < side; ++y)
        {
            const auto& c = table[(size_t) (x * side + y)];
            std::fprintf (out, "%s{ %d, %d },%s", y % 8 == 0 ? "    " : " ", c.left, c.top, y % 8 == 7 ? "\n" : "");
        }
    }

    std::fprintf (out, "};\n");

    if (std::fclose (out) != 0)
    {
        std::perror (argv[1]);
        return 1;
    }

    return 0;
}
