/*
 * Implements the shared shapes as free functions over a Graphics. Each one sets its own colour or
 * gradient before it fills or strokes, so calls can come in any order, and later calls paint over
 * earlier ones. plate combines fillVertical, topRim and outline; bowl combines concentric shading
 * with a shaded lip; lamp builds on ring and disc. Corner radii go through jmax, so shrinking an
 * area by more than its radius gives square corners rather than a negative radius. Strokes are
 * inset by half a pixel so that 1 px lines fill whole pixels when the area lies on whole
 * coordinates.
 */
#include "Painter.h"

namespace Painter
{
    juce::Path rounded (Area area, float radius)
    {
        juce::Path path;
        // A radius below 0 becomes 0, giving a plain rectangle.
        path.addRoundedRectangle (area, juce::jmax (0.0f, radius));
        return path;
    }

    void fillVertical (juce::Graphics& g, const juce::Path& path, Area area,
                       juce::Colour top, juce::Colour bottom)
    {
        g.setGradientFill (juce::ColourGradient::vertical (top, area.getY(), bottom, area.getBottom()));
        g.fillPath (path);
    }

    void outline (juce::Graphics& g, Area area, float radius, juce::Colour colour)
    {
        g.setColour (colour);
        // The stroke's centre is inset half a pixel, so on a whole-pixel area it fills exactly the
        // outermost pixel row. The radius shrinks by the same amount to stay concentric.
        g.drawRoundedRectangle (area.reduced (0.5f), juce::jmax (0.0f, radius - 0.5f), 1.0f);
    }

    void topRim (juce::Graphics& g, Area area, float radius, float alpha)
    {
        // A stroke centred 1.5 px in covers the second pixel row, just inside the outline. It
        // fades to clear at 60% of the height.
        const auto inner = area.reduced (1.5f);
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (alpha), inner.getY(),
                                                           juce::Colours::white.withAlpha (0.0f),
                                                           inner.getY() + inner.getHeight() * 0.6f));
        g.strokePath (rounded (inner, radius - 1.5f), juce::PathStrokeType (1.0f));
    }

    void plate (juce::Graphics& g, Area area, float radius, const PlateLook& look)
    {
        // The edge is painted last so it stays crisp over the body and the rim.
        fillVertical (g, rounded (area, radius), area, look.top, look.bottom);
        topRim (g, area, radius, look.rimAlpha);
        outline (g, area, radius, look.edge);
    }

    void recess (juce::Graphics& g, Area area, float radius, juce::Colour body)
    {
        // The body gets darker towards its top, the opposite of a plate.
        fillVertical (g, rounded (area, radius), area, body.darker (0.35f), body);

        // Light falls on the lower lip, the upper lip lies in shadow.
        const auto lip = area.reduced (0.5f);
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (0.55f), lip.getY(),
                                                           juce::Colours::white.withAlpha (0.10f), lip.getBottom()));
        g.strokePath (rounded (lip, radius - 0.5f), juce::PathStrokeType (1.0f));
    }

    // Rings of fading colour, one pixel apart, stepping inwards (-1) or outwards (+1).
    static void glowRings (juce::Graphics& g, Area area, float radius, juce::Colour colour, float width, float direction)
    {
        // Width rounds to a count of rings, at least one. Width 5 gives 5 rings at offsets 0.5,
        // 1.5 … 4.5 px, with alpha factors 1, 0.64, 0.36, 0.16 and 0.04.
        const auto steps = juce::jmax (1, juce::roundToInt (width));

        for (int i = 0; i < steps; ++i)
        {
            const auto fade = 1.0f - (float) i / (float) steps;
            const auto offset = direction * (0.5f + (float) i);
            g.setColour (colour.withMultipliedAlpha (fade * fade));
            g.drawRoundedRectangle (area.expanded (offset), juce::jmax (0.0f, radius + offset), 1.0f);
        }
    }

    void innerGlow (juce::Graphics& g, Area area, float radius, juce::Colour colour, float width)
    {
        glowRings (g, area, radius, colour, width, -1.0f);
    }

    void outerGlow (juce::Graphics& g, Area area, float radius, juce::Colour colour, float width)
    {
        glowRings (g, area, radius, colour, width, 1.0f);
    }

    void lamp (juce::Graphics& g, juce::Point<float> centre, float radius, float haloRadius, juce::Colour colour)
    {
        // A radial halo runs from half alpha at the centre to clear at haloRadius, painted under
        // the lamp body.
        juce::ColourGradient halo (colour.withAlpha (0.5f), centre, colour.withAlpha (0.0f),
                                   centre.translated (haloRadius, 0.0f), true);
        g.setGradientFill (halo);
        g.fillEllipse (Area (haloRadius * 2.0f, haloRadius * 2.0f).withCentre (centre));

        // The bright point sits 0.35 radius above the centre. The plain colour is at 45% of the
        // way out, and it darkens towards the rim.
        juce::ColourGradient body (colour.brighter (0.6f), centre.translated (0.0f, -radius * 0.35f),
                                   colour.darker (0.25f), centre.translated (0.0f, radius), true);
        body.addColour (0.45, colour);
        g.setGradientFill (body);
        g.fillEllipse (Area (radius * 2.0f, radius * 2.0f).withCentre (centre));

        ring (g, centre, radius, 1.0f, colour.darker (0.6f).withAlpha (0.8f));
        // A small white highlight in the upper part of the lamp.
        disc (g, centre.translated (0.0f, -radius * 0.45f), radius * 0.35f, juce::Colours::white.withAlpha (0.55f));
    }

    void dome (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour light, juce::Colour dark)
    {
        // The light focus is up and to the left, and the gradient darkens towards the lower right.
        juce::ColourGradient shade (light, centre.translated (-radius * 0.3f, -radius * 0.45f),
                                    dark, centre.translated (radius * 0.6f, radius * 0.9f), true);
        g.setGradientFill (shade);
        g.fillEllipse (Area (radius * 2.0f, radius * 2.0f).withCentre (centre));
    }

    void concentric (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour middle, juce::Colour rim)
    {
        g.setGradientFill (juce::ColourGradient (middle, centre, rim, centre.translated (radius, 0.0f), true));
        g.fillEllipse (Area (radius * 2.0f, radius * 2.0f).withCentre (centre));
    }

    void bowl (juce::Graphics& g, juce::Point<float> centre, float radius,
               juce::Colour middle, juce::Colour rim, float shadowAlpha, float lightAlpha)
    {
        concentric (g, centre, radius, middle, rim);

        // The lip ellipse is 1 px smaller in diameter than the bowl, so its 1 px stroke stays
        // inside the bowl's edge.
        const auto lip = Area (radius * 2.0f - 1.0f, radius * 2.0f - 1.0f).withCentre (centre);
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (shadowAlpha), lip.getY(),
                                                           juce::Colours::white.withAlpha (lightAlpha), lip.getBottom()));
        g.drawEllipse (lip, 1.0f);
    }

    void disc (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour)
    {
        g.setColour (colour);
        g.fillEllipse (Area (radius * 2.0f, radius * 2.0f).withCentre (centre));
    }

    void ring (juce::Graphics& g, juce::Point<float> centre, float radius, float width, juce::Colour colour)
    {
        // The stroke lies inside the radius.
        const auto middle = radius - width * 0.5f;
        g.setColour (colour);
        g.drawEllipse (Area (middle * 2.0f, middle * 2.0f).withCentre (centre), width);
    }

    void arc (juce::Graphics& g, juce::Point<float> centre, float radius, float from, float to,
              float width, juce::Colour colour)
    {
        juce::Path path;
        // The final true starts the arc as a new subpath.
        path.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
        g.setColour (colour);
        g.strokePath (path, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    juce::Point<float> polar (juce::Point<float> centre, float radius, float angle)
    {
        // JUCE measures this angle clockwise from twelve o'clock, matching arc.
        return centre.getPointOnCircumference (radius, angle);
    }
}
