/*
 * Moves the joystick knob with the mouse, clamped to a circle of radius around homePosition, and
 * snaps it back on release. Each drag sets the position, then calls onDrag, then onMove with the
 * new top-left and false. A release calls onMove with homePosition and true.
 */
#include "controls/CustomPitchButton.h"

#include "resources/EmbeddedResources.h"

#include <cmath>

CustomPitchButton::CustomPitchButton()
{
    setSize (18, 18);
    addListener (this);
}

CustomPitchButton::~CustomPitchButton()
{
    removeListener (this);
}

juce::Point<int> CustomPitchButton::pointOnCircle (juce::Point<int> p, juce::Point<int> home, int radius)
{
    // A vertical direction has no slope, so the point lies straight above or below home.
    if (p.x == home.x)
        return { home.x, p.y < home.y ? home.y - radius : home.y + radius };

    const double slope = (double) (p.y - home.y) / (double) (p.x - home.x);
    const double side = p.x > home.x ? 1.0 : -1.0;
    // Solves extent² + (slope·extent)² = radius². Example: home (0,0), p (30,40), radius 40 gives
    // slope 4/3, extent 24 and the point (24,32).
    const double extent = std::sqrt ((double) radius * radius / (slope * slope + 1.0));

    return { (int) ((double) home.x + side * extent),
             (int) ((double) home.y + side * slope * extent) };
}

void CustomPitchButton::mouseDrag (const juce::MouseEvent& e)
{
    auto* parent = getParentComponent();

    if (parent == nullptr)
        return;

    auto p = e.getScreenPosition() - juce::Point<int> (getWidth() / 2, getHeight() / 2)
               - parent->getScreenPosition();

    const auto offset = p - homePosition;
    const int distance = (int) std::sqrt ((double) offset.x * offset.x + (double) offset.y * offset.y);

    if (distance > radius)
        p = pointOnCircle (p, homePosition, radius);

    setTopLeftPosition (p);

    juce::Component::SafePointer<CustomPitchButton> self (this);

    if (auto drag = onDrag)
        drag();

    // If onDrag deleted the knob, onMove is skipped.
    if (self == nullptr)
        return;

    if (auto move = onMove)
        move (p, false);
}

void CustomPitchButton::mouseUp (const juce::MouseEvent&)
{
    setTopLeftPosition (homePosition);

    if (auto move = onMove)
        move (homePosition, true);
}

void CustomPitchButton::paint (juce::Graphics& g)
{
    g.drawImage (juce::ImageCache::getFromMemory (BinaryData::joystick1_png, BinaryData::joystick1_pngSize),
                 getLocalBounds().toFloat());
}
