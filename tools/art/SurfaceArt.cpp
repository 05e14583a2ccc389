/*
 * Draws the parts of the play surface. The knob and pad parts are drawn in fixed layout units and
 * mapped onto the given area by drawAtLayoutSize, inside a saved graphics state so that the added
 * transform ends with the function. The fader, highlight and pad knob draw in the area's own
 * pixels. The keys translate to the area's corner and clip to a key outline, so their fills can
 * simply cover the whole key. knobBase and knobScale share the groove and scale helpers, and
 * keyBed repeats whiteKey across its width.
 */
#include "SurfaceArt.h"

#include "Painter.h"
#include "Palette.h"

namespace
{
    using Painter::Area;
    using juce::Point;

    using Painter::pi;

    // The knob is laid out on the surface at 55 x 58. The base fills that
    // area; the cap is drawn two pixels shorter and turns about (27, 29); the
    // value ring is centred on (27.5, 30) with a radius of 20.7.
    constexpr float knobWidth = 55.0f;
    // The base and the scale are drawn on a 55 × 58 layout; the cap uses its own 56-unit height,
    // so an image of the same size stretches it slightly more than the base.
    constexpr float knobHeight = 58.0f;
    constexpr float capHeight = 56.0f;
    const Point<float> ringCentre { 27.5f, 30.0f };
    const Point<float> capCentre { 27.25f, 29.5f };   // between the ring's centre and the turning point
    constexpr float ringRadius = 20.7f;
    // The scale spans 1.5π (270°), symmetric about angle 0.
    constexpr float scaleStart = -0.75f * pi;
    constexpr float scaleEnd = 0.75f * pi;

    // Lets a drawing made in the surface's pixels fill an image of another size.
    void drawAtLayoutSize (juce::Graphics& g, Area area, float layoutWidth, float layoutHeight)
    {
        // A layout point p lands at the area's origin plus p times area size over layout size; a
        // 110 × 116 area at (0, 0) doubles everything, putting the ring centre at (55, 60). The
        // transform is added to the current one, so callers save the state first.
        g.addTransform (juce::AffineTransform::scale (area.getWidth() / layoutWidth, area.getHeight() / layoutHeight)
                            .translated (area.getX(), area.getY()));
    }

    void groove (juce::Graphics& g)
    {
        Painter::arc (g, ringCentre, ringRadius, scaleStart, scaleEnd, 3.8f, juce::Colour (5, 5, 6));
        Painter::arc (g, ringCentre, ringRadius + 1.9f, scaleStart, scaleEnd, 0.6f, juce::Colours::white.withAlpha (0.05f));
    }

    void scale (juce::Graphics& g)
    {
        constexpr int marks = 11;

        for (int i = 0; i < marks; ++i)
        {
            // Eleven marks split the span into ten steps of 0.15π; mark 5 falls at angle 0, the
            // middle.
            const auto angle = scaleStart + (scaleEnd - scaleStart) * (float) i / (float) (marks - 1);
            // The two end marks are drawn larger and lighter than the rest.
            const auto end = i == 0 || i == marks - 1;
            Painter::disc (g, Painter::polar (ringCentre, 25.6f, angle), end ? 1.0f : 0.7f,
                           end ? Palette::outline : juce::Colour (104, 107, 110));
        }
    }

    // Radial gradient centred on centre: full alpha out to radius from, fading to nothing at
    // radius to. For the knob cap, 15.5 / 18.5 ≈ 0.84, so it is solid to 15.5 and fades over the
    // last 3 units. The ellipse's diameter of 2 × to covers the gradient exactly.
    void softShadow (juce::Graphics& g, Point<float> centre, float from, float to, float alpha)
    {
        juce::ColourGradient shade (juce::Colours::black.withAlpha (alpha), centre,
                                    juce::Colours::black.withAlpha (0.0f), centre.translated (to, 0.0f), true);
        shade.addColour (from / to, juce::Colours::black.withAlpha (alpha));
        g.setGradientFill (shade);
        g.fillEllipse (Area (to * 2.0f, to * 2.0f).withCentre (centre));
    }

    // The path runs clockwise from (left, 0). The top edge spans left to right, and
    // notchDepth-deep notches are cut where left > 0 or right < width. Both bottom corners are
    // rounded by corner, while the top corners stay square. With left 0 and right width it is a
    // plain rectangle with a rounded bottom.
    juce::Path keyOutline (float width, float height, float left, float right, float notchDepth, float corner)
    {
        juce::Path path;
        path.startNewSubPath (left, 0.0f);
        path.lineTo (right, 0.0f);

        if (right < width)
        {
            path.lineTo (right, notchDepth);
            path.lineTo (width, notchDepth);
        }

        path.lineTo (width, height - corner);
        path.quadraticTo (width, height, width - corner, height);
        path.lineTo (corner, height);
        path.quadraticTo (0.0f, height, 0.0f, height - corner);

        if (left > 0.0f)
        {
            path.lineTo (0.0f, notchDepth);
            path.lineTo (left, notchDepth);
        }

        path.closeSubPath();
        return path;
    }

    // Black at alpha along the area's top edge, fading to clear depth pixels down.
    void shadeFromTop (juce::Graphics& g, Area area, float depth, float alpha)
    {
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (alpha), area.getY(),
                                                           juce::Colours::black.withAlpha (0.0f), area.getY() + depth));
        g.fillRect (area.withHeight (depth));
    }
}

namespace SurfaceArt
{
    void knobBase (juce::Graphics& g, Area area)
    {
        // Restores the transform added below when the function returns.
        juce::Graphics::ScopedSaveState state (g);
        drawAtLayoutSize (g, area, knobWidth, knobHeight);

        // The recess the cap sits in.
        Painter::bowl (g, ringCentre, 23.6f, juce::Colour (17, 18, 19), juce::Colour (27, 28, 30), 0.7f, 0.13f);

        groove (g);
        scale (g);
    }

    void knobCap (juce::Graphics& g, Area area)
    {
        juce::Graphics::ScopedSaveState state (g);
        // The cap's own height gives it the 55 × 56 layout.
        drawAtLayoutSize (g, area, knobWidth, capHeight);

        // The shadow goes down first so the skirt covers its solid part; it reaches 2 units beyond
        // the skirt's 16.5.
        softShadow (g, capCentre, 15.5f, 18.5f, 0.55f);

        // Skirt and top face, shaded concentrically: the cap turns, its light must not.
        Painter::concentric (g, capCentre, 16.5f, juce::Colour (60, 63, 66), juce::Colour (38, 40, 42));
        Painter::ring (g, capCentre, 16.5f, 1.0f, Palette::edge.withAlpha (0.9f));
        Painter::ring (g, capCentre, 15.5f, 1.0f, juce::Colours::white.withAlpha (0.12f));

        Painter::concentric (g, capCentre, 12.5f, juce::Colour (80, 84, 87), juce::Colour (66, 69, 72));
        Painter::ring (g, capCentre, 13.0f, 0.8f, juce::Colours::black.withAlpha (0.45f));
        Painter::ring (g, capCentre, 12.5f, 0.8f, juce::Colours::white.withAlpha (0.12f));

        // The pointer.
        juce::Path pointer;
        // The pointer runs from inside the top face (radius 12.5) out across the skirt to 15, at
        // angle 0, where the scale's middle mark sits.
        pointer.startNewSubPath (Painter::polar (capCentre, 6.5f, 0.0f));
        pointer.lineTo (Painter::polar (capCentre, 15.0f, 0.0f));
        g.setColour (Palette::amber);
        g.strokePath (pointer, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // The base's groove and scale without its recess, on the same layout.
    void knobScale (juce::Graphics& g, Area area)
    {
        juce::Graphics::ScopedSaveState state (g);
        drawAtLayoutSize (g, area, knobWidth, knobHeight);
        groove (g);
        scale (g);
    }

    void faderTrack (juce::Graphics& g, Area area)
    {
        // The image is laid out in its own pixels: the slot's middle (x 9 of
        // 18) lands on the fader's middle, where the value line is drawn.
        const auto slot = Area (area.getX() + 6.0f, area.getY() + 3.0f, 6.0f, area.getHeight() - 6.0f);
        Painter::recess (g, slot, 3.0f, juce::Colour (10, 10, 11));

        constexpr int marks = 9;
        const auto firstMark = area.getY() + 6.0f;
        // Marks run from 6 px below the top to 6 px above the bottom; a 140 px area gives steps of
        // 128 / 8 = 16.
        const auto step = (area.getHeight() - 12.0f) / (float) (marks - 1);

        for (int i = 0; i < marks; ++i)
        {
            // Rounded so each 1 px mark covers one whole pixel row instead of blending over two.
            const auto y = std::round (firstMark + step * (float) i);
            // Marks 0, 4 and 8, the ends and the middle, are major.
            const auto major = i == 0 || i == marks - 1 || i == marks / 2;
            const auto length = major ? 3.0f : 2.0f;
            g.setColour (major ? juce::Colour (120, 123, 126) : juce::Colour (78, 81, 84));
            // Left marks end 4 px in from the left edge and right marks start 4 px in from the
            // right, so longer marks reach further toward the edges.
            g.fillRect (Area (area.getX() + 4.0f - length, y, length, 1.0f));
            g.fillRect (Area (area.getRight() - 4.0f, y, length, 1.0f));
        }
    }

    void faderThumb (juce::Graphics& g, Area area)
    {
        Painter::plate (g, area, 2.5f, { { 140, 143, 146 }, { 76, 79, 82 }, Palette::edge, 0.35f });

        // Grip ridges above and below the centre line.
        for (const auto y : { 3.0f, 10.0f })
        {
            g.setColour (juce::Colours::black.withAlpha (0.35f));
            g.fillRect (Area (area.getX() + 3.0f, area.getY() + y, area.getWidth() - 6.0f, 1.0f));
            g.setColour (juce::Colours::white.withAlpha (0.18f));
            g.fillRect (Area (area.getX() + 3.0f, area.getY() + y + 1.0f, area.getWidth() - 6.0f, 1.0f));
        }

        g.setColour (Palette::amber);
        // A 2 px line centred on the thumb's middle, inset 2 px on each side.
        g.fillRect (Area (area.getX() + 2.0f, area.getCentreY() - 1.0f, area.getWidth() - 4.0f, 2.0f));
    }

    void highlight (juce::Graphics& g, Area area)
    {
        const auto radius = 6.0f;
        // Fill and glow are inset 1 px with a radius 1 smaller, so they follow the inside of the
        // outline drawn last.
        Painter::fillVertical (g, Painter::rounded (area.reduced (1.0f), radius - 1.0f), area,
                               Palette::amber.withAlpha (0.12f), Palette::amber.withAlpha (0.05f));
        Painter::innerGlow (g, area.reduced (1.0f), radius - 1.0f, Palette::amber.withAlpha (0.2f), 6.0f);
        Painter::outline (g, area, radius, Palette::amber.withAlpha (0.85f));
    }

    void padWell (juce::Graphics& g, Area area)
    {
        juce::Graphics::ScopedSaveState state (g);
        // A 104-unit square layout; the bezel's diameter of 103 and its edge ring at 51.5 keep
        // both inside it.
        drawAtLayoutSize (g, area, 104.0f, 104.0f);
        const Point<float> centre { 52.0f, 52.0f };

        // Bezel, lit from above.
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (70, 73, 76), 0.0f, juce::Colour (32, 34, 35), 104.0f));
        g.fillEllipse (Area (103.0f, 103.0f).withCentre (centre));
        Painter::ring (g, centre, 51.5f, 1.0f, Palette::edge);

        // The dish the knob travels in.
        Painter::bowl (g, centre, 48.5f, juce::Colour (24, 25, 26), juce::Colour (14, 15, 16), 0.8f, 0.12f);

        // Four dots at quarter turns on radius 50, between the dish (48.5) and the edge ring
        // (51.5).
        for (int i = 0; i < 4; ++i)
            Painter::disc (g, Painter::polar (centre, 50.0f, (float) i * pi * 0.5f), 0.9f, Palette::outline.withAlpha (0.8f));
    }

    void padGate (juce::Graphics& g, Area area)
    {
        juce::Graphics::ScopedSaveState state (g);
        drawAtLayoutSize (g, area, 64.0f, 64.0f);
        const Point<float> centre { 32.0f, 32.0f };

        Painter::ring (g, centre, 31.5f, 1.0f, juce::Colours::white.withAlpha (0.09f));
        Painter::ring (g, centre, 16.0f, 1.0f, juce::Colours::white.withAlpha (0.06f));

        juce::Path cross;
        // Four spokes from radius 4 to 30.5, leaving the centre clear for the small amber dot.
        for (int i = 0; i < 4; ++i)
        {
            const auto angle = (float) i * pi * 0.5f;
            cross.startNewSubPath (Painter::polar (centre, 4.0f, angle));
            cross.lineTo (Painter::polar (centre, 30.5f, angle));
        }

        g.setColour (juce::Colours::white.withAlpha (0.06f));
        g.strokePath (cross, juce::PathStrokeType (1.0f));
        Painter::disc (g, centre, 1.5f, Palette::amber.withAlpha (0.5f));
    }

    void padKnob (juce::Graphics& g, Area area)
    {
        const auto centre = area.getCentre();
        // Drawn in the area's own pixels about its centre; the shadow is shifted 0.8 px down and
        // reaches 1.5 px past the 7.5 dome.
        softShadow (g, centre.translated (0.0f, 0.8f), 6.5f, 9.0f, 0.6f);
        Painter::dome (g, centre, 7.5f, juce::Colour (178, 181, 184), juce::Colour (58, 61, 64));
        Painter::ring (g, centre, 7.5f, 1.0f, Palette::edge.withAlpha (0.85f));
        Painter::disc (g, centre, 2.6f, Palette::edge.withAlpha (0.5f));
        Painter::disc (g, centre, 2.0f, Palette::amber);
    }

    void whiteKey (juce::Graphics& g, Area area, bool blackOnLeft, bool blackOnRight, bool pressed)
    {
        // The image is stretched from 20 to 21 pixels; a black key covers the
        // right 9 and the left 6 of them, down to 104.
        juce::Graphics::ScopedSaveState state (g);
        // Only a translation, so every shape below is in key-local pixels with (0, 0) at the key's
        // top-left.
        g.addTransform (juce::AffineTransform::translation (area.getX(), area.getY()));

        const auto width = area.getWidth();
        const auto height = area.getHeight();
        // A pressed key shows a 7 px lip instead of 10; a 120 px key puts the lip's top at 113
        // instead of 110.
        const auto lipTop = height - (pressed ? 7.0f : 10.0f);
        const auto shape = keyOutline (width, height, blackOnLeft ? 6.0f : 0.0f, blackOnRight ? 11.0f : width, 105.0f, 2.5f);
        const auto whole = Area (width, height);
        // All later fills, including the full-rectangle ones, stay inside the key shape and out of
        // its notches.
        g.reduceClipRegion (shape);

        if (pressed)
        {
            // The body gradient ends where the lip begins, because the lip is painted over
            // everything below lipTop.
            juce::ColourGradient body (juce::Colour (190, 146, 82), 0.0f, 0.0f, juce::Colour (236, 186, 108), 0.0f, lipTop, false);
            body.addColour (0.25, Palette::amber);
            g.setGradientFill (body);
        }
        else
        {
            juce::ColourGradient body (juce::Colour (204, 205, 206), 0.0f, 0.0f, juce::Colour (228, 228, 229), 0.0f, lipTop, false);
            body.addColour (0.15, juce::Colour (240, 240, 240));
            g.setGradientFill (body);
        }

        g.fillRect (whole);

        // The front lip.
        const auto lip = whole.withTop (lipTop);
        const auto lipColour = pressed ? Palette::amber : juce::Colour (246, 246, 246);
        g.setGradientFill (juce::ColourGradient::vertical (lipColour, lip.getY(), lipColour.darker (0.25f), lip.getBottom()));
        g.fillRect (lip);
        g.setColour (juce::Colours::black.withAlpha (pressed ? 0.22f : 0.16f));
        // A 1 px dark line along the top of the lip marks the fold between face and lip.
        g.fillRect (lip.withHeight (1.0f));

        // Sides, and the shade where the key runs under the panel.
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        // A light line down the left side as far as the lip, and a dark one the full height of the
        // right side.
        g.fillRect (Area (0.0f, 0.0f, 1.0f, lipTop));
        g.setColour (juce::Colours::black.withAlpha (0.10f));
        g.fillRect (Area (width - 1.0f, 0.0f, 1.0f, height));
        // A pressed key gets a deeper, darker shade at the top.
        shadeFromTop (g, whole, pressed ? 22.0f : 14.0f, pressed ? 0.45f : 0.32f);
    }

    void blackKey (juce::Graphics& g, Area area, bool pressed)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (juce::AffineTransform::translation (area.getX(), area.getY()));

        const auto width = area.getWidth();
        const auto height = area.getHeight();
        const auto whole = Area (width, height);
        // No notches; only the bottom corners are rounded.
        g.reduceClipRegion (keyOutline (width, height, 0.0f, width, 0.0f, 2.0f));

        // The edge colour fills the whole key first, so what the face (inset 2 px at the sides)
        // and the bevel (1 px in, ending 1 px above the bottom) leave uncovered becomes the
        // border.
        g.setColour (Palette::edge);
        g.fillRect (whole);

        // Top face, then the bevel at its front.
        const auto bevelTop = height - (pressed ? 7.0f : 10.0f);
        const auto face = Area (2.0f, 0.0f, width - 4.0f, bevelTop);
        const auto faceTop = pressed ? juce::Colour (118, 86, 45) : juce::Colour (20, 21, 22);
        const auto faceBottom = pressed ? juce::Colour (196, 146, 78) : juce::Colour (46, 48, 51);
        g.setGradientFill (juce::ColourGradient::vertical (faceTop, face.getY(), faceBottom, face.getBottom()));
        // The face is extended 2 px above the top, so its rounded upper corners fall outside the
        // clip and the top corners stay square.
        g.fillRoundedRectangle (face.withTrimmedTop (-2.0f), 1.5f);

        const auto bevel = Area (1.0f, bevelTop, width - 2.0f, height - bevelTop - 1.0f);
        const auto bevelColour = pressed ? juce::Colour (168, 124, 64) : juce::Colour (50, 52, 55);
        g.setGradientFill (juce::ColourGradient::vertical (bevelColour, bevel.getY(), bevelColour.darker (0.6f), bevel.getBottom()));
        g.fillRoundedRectangle (bevel, 1.5f);
        g.setColour (juce::Colours::white.withAlpha (pressed ? 0.22f : 0.10f));
        // A 1 px highlight on the bevel's upper edge.
        g.fillRect (Area (2.0f, bevelTop, width - 4.0f, 1.0f));

        shadeFromTop (g, whole, 12.0f, 0.35f);
    }

    void keyBed (juce::Graphics& g, Area area)
    {
        g.setColour (juce::Colours::black);
        g.fillRect (area);

        // Keys repeat every 22 px but are 21 px wide, leaving a 1 px black gap to the left of
        // each. The loop stops before a key would overrun; an area 100 px wide at x 0 gets keys at
        // 1, 23, 45 and 67, and stops at 88 because 88 + 21 > 100.
        const auto keyWidth = 22.0f;
        for (auto x = area.getX(); x + keyWidth - 1.0f <= area.getRight(); x += keyWidth)
            whiteKey (g, Area (x + 1.0f, area.getY(), keyWidth - 1.0f, area.getHeight()), false, false, false);
    }
}
