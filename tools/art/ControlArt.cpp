/*
 * Draws each of the editor's controls into the float rectangle it is given, building every look
 * from Painter's plates, outlines, glows, lamps and domes in Palette colours. Four PlateLook
 * presets set the body of raised, lowered, pad and pressed-pad parts. A selected or pressed state
 * swaps to the darker preset and then adds amber edges and glows on top. Each function paints its
 * body first, then edges and glows, then symbols, so later layers cover earlier ones. Nothing is
 * kept between calls beyond what is painted into the Graphics.
 */
#include "ControlArt.h"

#include "Painter.h"
#include "Palette.h"
#include "PixelText.h"

namespace
{
    using Painter::Area;

    // PlateLook fields are top colour, bottom colour, edge colour and rim alpha; raised runs from
    // a lighter top to a darker bottom, while lowered is darker throughout with a fainter rim.
    const Painter::PlateLook raised { { 76, 79, 82 }, { 55, 58, 60 }, Palette::edge, 0.11f };
    const Painter::PlateLook lowered { { 44, 46, 48 }, { 35, 36, 38 }, Palette::edge, 0.05f };
    const Painter::PlateLook padLook { { 86, 90, 93 }, { 60, 63, 66 }, Palette::edge, 0.16f };
    // padDown's top is darker than its bottom, so its gradient runs opposite to padLook's.
    const Painter::PlateLook padDown { { 40, 42, 44 }, { 52, 55, 57 }, Palette::edge, 0.03f };

    // The amber edge of a selected part, just inside its dark edge.
    void amberEdge (juce::Graphics& g, Area area, float radius, float glowAlpha)
    {
        // One pixel inside the plate, so the amber line sits just within the plate's own dark
        // outline. The glow starts a pixel further in. Radii below 2 go negative here, and Painter
        // clamps them to 0.
        Painter::outline (g, area.reduced (1.0f), radius - 1.0f, Palette::amber.withAlpha (0.9f));
        Painter::innerGlow (g, area.reduced (2.0f), radius - 2.0f, Palette::amber.withAlpha (glowAlpha), 5.0f);
    }

    void strokeSymbol (juce::Graphics& g, const juce::Path& path, juce::Colour colour)
    {
        g.setColour (colour);
        // A 1.4 px stroke with rounded caps, shared by the cross and the dash.
        g.strokePath (path, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    void cross (juce::Graphics& g, juce::Point<float> centre, float half, juce::Colour colour)
    {
        juce::Path path;
        // Two diagonals through the centre; half 2.75 spans a 5.5 px square.
        path.startNewSubPath (centre.translated (-half, -half));
        path.lineTo (centre.translated (half, half));
        path.startNewSubPath (centre.translated (half, -half));
        path.lineTo (centre.translated (-half, half));
        strokeSymbol (g, path, colour);
    }

    void dash (juce::Graphics& g, juce::Point<float> centre, float half, juce::Colour colour)
    {
        juce::Path path;
        path.startNewSubPath (centre.translated (-half, 0.0f));
        path.lineTo (centre.translated (half, 0.0f));
        strokeSymbol (g, path, colour);
    }
}

namespace ControlArt
{
    void button (juce::Graphics& g, Area area, bool on)
    {
        const auto radius = 4.0f;
        Painter::plate (g, area, radius, on ? lowered : raised);

        if (on)
            amberEdge (g, area, radius, 0.16f);
    }

    void zoneTab (juce::Graphics& g, Area area, bool on)
    {
        Painter::plate (g, area, 4.0f, on ? lowered : raised);

        if (! on)
            return;

        // A lit bar along the lower edge, with its glow rising into the tab.
        const auto bar = Area (area.getX() + 5.0f, area.getBottom() - 4.0f, area.getWidth() - 10.0f, 2.0f);
        // The gradient runs from clear, 9 px above the bar, to 0.22 alpha at the bar's top, and
        // the rectangle fills exactly that 9 px band. The solid bar is painted afterwards so it
        // covers the glow's lower end.
        g.setGradientFill (juce::ColourGradient::vertical (Palette::amber.withAlpha (0.0f), bar.getY() - 9.0f,
                                                           Palette::amber.withAlpha (0.22f), bar.getY()));
        g.fillRect (bar.withY (bar.getY() - 9.0f).withHeight (9.0f));
        g.setColour (Palette::amber);
        g.fillRoundedRectangle (bar, 1.0f);
    }

    void modeButton (juce::Graphics& g, Area area, bool on)
    {
        const auto radius = 5.0f;
        // The lamp sits 11.5 px from the left edge, vertically centred, in both states.
        const juce::Point<float> lampCentre (area.getX() + 11.5f, area.getCentreY());

        if (on)
        {
            Painter::plate (g, area, radius, lowered);
            amberEdge (g, area, radius, 0.14f);
            Painter::lamp (g, lampCentre, 2.5f, 6.0f, Palette::amber);
        }
        else
        {
            Painter::plate (g, area, radius, raised);
            // Off: a 3 px edge disc under a 2 px dome leaves a 1 px dark rim round the unlit lamp.
            Painter::disc (g, lampCentre, 3.0f, Palette::edge);
            Painter::dome (g, lampCentre, 2.0f, juce::Colour (78, 74, 66), juce::Colour (40, 38, 34));
        }
    }

    void pad (juce::Graphics& g, Area area, bool pressed)
    {
        const auto radius = 3.0f;

        if (! pressed)
        {
            Painter::plate (g, area, radius, padLook);
            return;
        }

        // Pressed pads get a fainter amber outline (0.6) and a narrower glow (4 px) than the 0.9
        // and 5 px of amberEdge.
        Painter::plate (g, area, radius, padDown);
        Painter::outline (g, area.reduced (1.0f), radius - 1.0f, Palette::amber.withAlpha (0.6f));
        Painter::innerGlow (g, area.reduced (2.0f), radius - 2.0f, Palette::amber.withAlpha (0.16f), 4.0f);
    }

    void selectedPad (juce::Graphics& g, Area area, bool pressed)
    {
        // The body is one pixel inside the area to leave room for the halo.
        const auto body = area.reduced (1.0f);
        const auto radius = 3.0f;
        // Width 1 gives a single glow ring, centred on the body's edge. Its outer half lands in
        // the spare pixel, and its inner half is covered by the plate painted next.
        Painter::outerGlow (g, body.reduced (0.5f), radius, Palette::amber.withAlpha (0.45f), 1.0f);
        Painter::plate (g, body, radius, pressed ? padDown : padLook);

        // Tinted like the frame behind a selected knob or fader.
        g.setColour (Palette::amber.withAlpha (pressed ? 0.22f : 0.14f));
        // The tint, outline and inner glow are all stronger when pressed (0.22 and 0.35 alpha
        // against 0.14 and 0.2).
        g.fillRoundedRectangle (body.reduced (1.0f), radius - 1.0f);
        Painter::outline (g, body.reduced (1.0f), radius - 1.0f, Palette::amber.withAlpha (0.95f));
        Painter::innerGlow (g, body.reduced (2.0f), radius - 2.0f, Palette::amber.withAlpha (pressed ? 0.35f : 0.2f), 4.0f);
    }

    void field (juce::Graphics& g, Area area)
    {
        Painter::recess (g, area, 2.0f, juce::Colour (22, 23, 24));
    }

    void selector (juce::Graphics& g, Area area)
    {
        // Only the part below the top 2 px is painted; the top band stays clear.
        const auto body = area.withTrimmedTop (2.0f);
        Painter::plate (g, body, 3.0f, { { 50, 52, 54 }, { 38, 40, 42 }, Palette::edge, 0.08f });
    }

    void selectorArrow (juce::Graphics& g, Area area)
    {
        // The centre is the middle of the same trimmed body. For example, a 20 px high area gives
        // y + 2 + 9 = y + 11.
        const auto centre = juce::Point<float> (area.getCentreX(), area.getY() + 2.0f + (area.getHeight() - 2.0f) * 0.5f);
        juce::Path chevron;
        // A chevron 5.5 px wide and 2.75 px deep. Mitered joins keep its tip pointed, and rounded
        // caps soften the ends.
        chevron.startNewSubPath (centre.translated (-2.75f, -1.25f));
        chevron.lineTo (centre.translated (0.0f, 1.5f));
        chevron.lineTo (centre.translated (2.75f, -1.25f));
        g.setColour (Palette::amber);
        g.strokePath (chevron, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
    }

    void pointer (juce::Graphics& g, Area area)
    {
        juce::Path triangle;
        // Both left corners are inset 2 px and the tip sits 2 px in from the right, at mid height.
        triangle.addTriangle (area.getX() + 2.0f, area.getY(), area.getRight() - 2.0f, area.getCentreY(),
                              area.getX() + 2.0f, area.getBottom());
        g.setColour (Palette::lightText);
        g.fillPath (triangle);
    }

    void stateLamp (juce::Graphics& g, Area area, bool on)
    {
        const auto centre = area.getCentre();

        // The 6.5 px edge disc is 1 px wider than the 5.5 px lamp or dome, so a dark rim shows in
        // both states. A lit lamp's 9 px halo spreads beyond it.
        Painter::disc (g, centre, 6.5f, Palette::edge);

        if (on)
        {
            Painter::lamp (g, centre, 5.5f, 9.0f, Palette::amber);
            return;
        }

        Painter::dome (g, centre, 5.5f, juce::Colour (74, 72, 68), juce::Colour (30, 30, 31));
        Painter::ring (g, centre, 5.5f, 1.0f, juce::Colours::white.withAlpha (0.06f));
    }

    void stateWord (juce::Graphics& g, Area area, const char* word)
    {
        // The area is rounded to whole pixels before the word is centred in it.
        PixelText::drawCentred (g, word, area.toNearestInt(), Palette::caption);
    }

    void windowDot (juce::Graphics& g, Area area, bool close, bool symbol)
    {
        // The close button is red and brightened, the other amber. The radius leaves a 1 px
        // margin, so a 14 px area gives radius 6.
        const auto colour = close ? Palette::valueRed.brighter (0.25f) : Palette::amber;
        const auto centre = area.getCentre();
        const auto radius = area.getWidth() * 0.5f - 1.0f;

        Painter::dome (g, centre, radius, colour.brighter (0.3f), colour.darker (0.3f));
        Painter::ring (g, centre, radius, 1.0f, colour.darker (0.9f).withAlpha (0.9f));

        if (! symbol)
            return;

        // The symbol ink is a much darker shade of the dot's own colour. At radius 6 the cross
        // spans ±2.52 px and the dash ±3.3 px.
        const auto ink = colour.darker (2.2f).withAlpha (0.9f);

        if (close)
            cross (g, centre, radius * 0.42f, ink);
        else
            dash (g, centre, radius * 0.55f, ink);
    }

    void windowSquare (juce::Graphics& g, Area area, bool close)
    {
        // The close square builds a red PlateLook in place, and the other square uses the raised
        // preset. Their symbols have fixed sizes whatever the area.
        Painter::plate (g, area, 2.0f, close ? Painter::PlateLook { Palette::valueRed.brighter (0.2f),
                                                                    Palette::valueRed.darker (0.2f),
                                                                    Palette::edge, 0.12f }
                                             : raised);
        const auto centre = area.getCentre();

        if (close)
            cross (g, centre, 2.75f, Palette::lightText);
        else
            dash (g, centre, 3.25f, Palette::lightText);
    }
}
