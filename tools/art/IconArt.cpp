/*
 * Paints the two program icons on a 512-unit design square, scaled to any size. Every length is a
 * multiple of unitOf, and only the area's width is read, so the area is taken to be square. Both
 * icons share the tile and the key row and differ only in their knob or flash. The tile must be
 * painted first, because the later layers paint over it. The editor icon paints its keys after the
 * knob, while keyflash paints its bolt after the keys so the bolt lies over them.
 */
#include "IconArt.h"

#include "Painter.h"
#include "Palette.h"

namespace
{
    using Painter::Area;
    using Painter::pi;

    // The icons are laid out on a 512-unit square.
    float unitOf (Area area)   { return area.getWidth() / 512.0f; }

    // A shadow's blur in whole pixels; never 0, which the framework refuses.
    int blur (float pixels)    { return juce::jmax (1, juce::roundToInt (pixels)); }

    // The tile is inset 24 units on each side, which leaves room for its drop shadow. A 256 px
    // icon has unit 0.5 and a 12 px margin.
    Area tileOf (Area area)    { return area.reduced (24.0f * unitOf (area)); }

    void tile (juce::Graphics& g, Area area)
    {
        const auto unit = unitOf (area);
        const auto body = tileOf (area);
        const auto radius = 96.0f * unit;

        // The shadow comes first, offset 6 units down and blurred 12 units, so the tile body
        // covers all of it but the spill.
        juce::DropShadow (juce::Colours::black.withAlpha (0.5f), blur (12.0f * unit), { 0, juce::roundToInt (6.0f * unit) })
            .drawForPath (g, Painter::rounded (body, radius));

        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (60, 63, 66), body.getY(),
                                                           juce::Colour (24, 25, 26), body.getBottom()));
        g.fillPath (Painter::rounded (body, radius));
        g.setColour (juce::Colours::white.withAlpha (0.10f));
        g.drawRoundedRectangle (body.reduced (3.0f * unit), radius - 3.0f * unit, 2.0f * unit);
        g.setColour (Palette::edge);
        g.drawRoundedRectangle (body.reduced (0.5f * unit), radius, 2.0f * unit);
    }

    // Seven white keys and the five black keys between them.
    void keys (juce::Graphics& g, Area area)
    {
        const auto unit = unitOf (area);
        const auto body = tileOf (area);
        // The row's x follows the tile's inset (56 units inside it), but its y is measured from
        // the area's top. At 512 px it is 352 px wide from x 80, so each white key is about 50.3
        // px.
        const auto row = Area (body.getX() + 56.0f * unit, area.getY() + 368.0f * unit,
                               body.getWidth() - 112.0f * unit, 84.0f * unit);
        const auto white = 7;
        const auto keyWidth = row.getWidth() / (float) white;

        for (int i = 0; i < white; ++i)
        {
            const auto key = Area (row.getX() + keyWidth * (float) i, row.getY(), keyWidth, row.getHeight()).reduced (3.0f * unit, 0.0f);
            g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (190, 191, 192), key.getY(),
                                                               Palette::lightText, key.getBottom()));
            g.fillRoundedRectangle (key, 6.0f * unit);
        }

        // Black keys are centred on the boundaries before white keys 1, 2, 4, 5 and 6, so there is
        // no key at boundary 3. This gives the two-then-three grouping of a keyboard. Each is 0.64
        // of a key wide and 58% as tall.
        for (const auto i : { 1, 2, 4, 5, 6 })
        {
            const auto key = Area (row.getX() + keyWidth * ((float) i - 0.32f), row.getY(), keyWidth * 0.64f, row.getHeight() * 0.58f);
            g.setColour (Palette::edge);
            // A dark shape 2 units wider on each side is painted first, so the black key stands
            // apart from the white keys. The lighter fill then goes inside it.
            g.fillRoundedRectangle (key.expanded (2.0f * unit, 0.0f), 5.0f * unit);
            g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (28, 29, 30), key.getY(),
                                                               juce::Colour (60, 62, 65), key.getBottom()));
            g.fillRoundedRectangle (key.reduced (2.0f * unit, 0.0f).withTrimmedBottom (2.0f * unit), 4.0f * unit);
        }
    }

    // A knob with its value arc.
    void knob (juce::Graphics& g, Area area)
    {
        const auto unit = unitOf (area);
        // The track spans from -0.75π to 0.75π, which is 270° clockwise from twelve o'clock. The
        // amber value stops at 0.30π, the same angle the pointer is drawn at below, so the two
        // line up.
        const juce::Point<float> centre (area.getCentreX(), area.getY() + 214.0f * unit);
        const auto arcRadius = 118.0f * unit;
        Painter::arc (g, centre, arcRadius, -0.75f * pi, 0.75f * pi, 22.0f * unit, juce::Colour (14, 14, 15));
        Painter::arc (g, centre, arcRadius, -0.75f * pi, 0.30f * pi, 14.0f * unit, Palette::amber);

        const auto capRadius = 88.0f * unit;
        // The lambda builds the cap's circle path just for the shadow.
        juce::DropShadow (juce::Colours::black.withAlpha (0.7f), blur (14.0f * unit), { 0, juce::roundToInt (6.0f * unit) })
            .drawForPath (g, [&] { juce::Path p; p.addEllipse (Area (capRadius * 2.0f, capRadius * 2.0f).withCentre (centre)); return p; }());
        Painter::dome (g, centre, capRadius, juce::Colour (104, 108, 112), juce::Colour (40, 42, 44));
        Painter::ring (g, centre, capRadius, 2.0f * unit, Palette::edge);
        // A second, faint ring at 74% of the cap radius marks an inner face on the dome.
        Painter::ring (g, centre, capRadius * 0.74f, 2.0f * unit, juce::Colours::black.withAlpha (0.35f));

        juce::Path pointer;
        pointer.startNewSubPath (Painter::polar (centre, capRadius * 0.28f, 0.30f * pi));
        pointer.lineTo (Painter::polar (centre, capRadius * 0.88f, 0.30f * pi));
        g.setColour (Palette::amber);
        g.strokePath (pointer, juce::PathStrokeType (14.0f * unit, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // A flash that strikes down into the keys.
    void flash (juce::Graphics& g, Area area)
    {
        const auto unit = unitOf (area);
        // Maps design units to pixels within the area.
        const auto at = [&] (float x, float y) { return juce::Point<float> (area.getX() + x * unit, area.getY() + y * unit); };

        juce::Path bolt;
        bolt.startNewSubPath (at (292.0f, 48.0f));
        bolt.lineTo (at (176.0f, 228.0f));
        bolt.lineTo (at (250.0f, 228.0f));
        bolt.lineTo (at (206.0f, 392.0f));
        bolt.lineTo (at (344.0f, 164.0f));
        bolt.lineTo (at (277.0f, 164.0f));
        bolt.lineTo (at (352.0f, 48.0f));
        bolt.closeSubPath();
        // Corners are rounded after the outline is closed. The lowest point, at 392 units, reaches
        // into the key row that starts at 368.
        bolt = bolt.createPathWithRoundedCorners (6.0f * unit);

        // Painted in this order: an unshifted amber glow, then the gradient fill, then the dark
        // edge on top.
        juce::DropShadow (Palette::amber.withAlpha (0.45f), blur (22.0f * unit), {}).drawForPath (g, bolt);
        Painter::fillVertical (g, bolt, bolt.getBounds(), juce::Colour (255, 226, 170), Palette::amber.darker (0.25f));
        g.setColour (Palette::edge);
        g.strokePath (bolt, juce::PathStrokeType (4.0f * unit, juce::PathStrokeType::curved));
    }
}

namespace IconArt
{
    void editor (juce::Graphics& g, Area area)
    {
        tile (g, area);
        knob (g, area);
        keys (g, area);
    }

    void keyflash (juce::Graphics& g, Area area)
    {
        tile (g, area);
        keys (g, area);
        flash (g, area);
    }
}
