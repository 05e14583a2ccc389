#pragma once

#include <juce_graphics/juce_graphics.h>

// Drawing helpers shared by the art: plates, recesses, glows and lamps with
// crisp 1 px edges.
namespace Painter
{
    using Area = juce::Rectangle<float>;

    constexpr float pi = juce::MathConstants<float>::pi;

    juce::Path rounded (Area area, float radius);

    // Fills a path with a vertical gradient spanning the area.
    void fillVertical (juce::Graphics& g, const juce::Path& path, Area area,
                       juce::Colour top, juce::Colour bottom);

    // A 1 px outline lying just inside the area.
    void outline (juce::Graphics& g, Area area, float radius, juce::Colour colour);

    // A lit rim 1 px inside the edge that fades out towards the lower half.
    void topRim (juce::Graphics& g, Area area, float radius, float alpha);

    struct PlateLook
    {
        juce::Colour top, bottom, edge;
        float rimAlpha = 0.10f;
    };

    // A raised part: gradient body, dark edge, lit top rim.
    void plate (juce::Graphics& g, Area area, float radius, const PlateLook& look);

    // A recess: dark body, shaded top edge, lit bottom edge.
    void recess (juce::Graphics& g, Area area, float radius, juce::Colour body);

    // A soft glow inside the area's edge, strongest at the edge.
    void innerGlow (juce::Graphics& g, Area area, float radius, juce::Colour colour, float width);

    // A soft glow around the area, fading outwards.
    void outerGlow (juce::Graphics& g, Area area, float radius, juce::Colour colour, float width);

    // A round lamp lit in a colour, with a halo that fades out at haloRadius.
    void lamp (juce::Graphics& g, juce::Point<float> centre, float radius, float haloRadius, juce::Colour colour);

    // A disc shaded like a shallow dome lit from above.
    void dome (juce::Graphics& g, juce::Point<float> centre, float radius,
               juce::Colour light, juce::Colour dark);

    // A disc shaded in rings from its middle to its rim.
    void concentric (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour middle, juce::Colour rim);

    // A round recess: concentric shading from the middle to the rim, its
    // upper lip in shadow and its lower lip lit.
    void bowl (juce::Graphics& g, juce::Point<float> centre, float radius,
               juce::Colour middle, juce::Colour rim, float shadowAlpha, float lightAlpha);

    void disc (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour);
    void ring (juce::Graphics& g, juce::Point<float> centre, float radius, float width, juce::Colour colour);

    // A stroked arc; angles run clockwise from twelve o'clock.
    void arc (juce::Graphics& g, juce::Point<float> centre, float radius, float from, float to,
              float width, juce::Colour colour);

    // A point at a distance and an angle (clockwise from twelve o'clock).
    juce::Point<float> polar (juce::Point<float> centre, float radius, float angle);
}
