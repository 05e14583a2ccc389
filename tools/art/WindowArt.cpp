#include "WindowArt.h"

#include "Painter.h"
#include "Palette.h"

namespace
{
    using Painter::Area;

    const Painter::PlateLook panelLook { { 39, 41, 43 }, { 33, 35, 37 }, Palette::edge, 0.06f };
    const Painter::PlateLook moduleLook { { 42, 44, 46 }, { 31, 33, 34 }, Palette::edge, 0.08f };

    void titleStrip (juce::Graphics& g, Area strip)
    {
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (50, 52, 55), strip.getY(),
                                                           juce::Colour (38, 40, 42), strip.getBottom()));
        g.fillRect (strip);
        g.setColour (juce::Colours::white.withAlpha (0.07f));
        g.fillRect (strip.withHeight (1.0f).withY (strip.getY() + 1.0f));
        g.setColour (Palette::edge);
        g.fillRect (strip.withTop (strip.getBottom() - 1.0f));

        // The well the two mode buttons sit in.
        Painter::recess (g, { 514.0f, 11.0f, 236.0f, 36.0f }, 7.0f, juce::Colour (26, 27, 28));

        // A hairline between the menus and the rest of the strip.
        g.setColour (Palette::edge);
        g.fillRect (Area (80.0f, 14.0f, 1.0f, 30.0f));
        g.setColour (juce::Colours::white.withAlpha (0.06f));
        g.fillRect (Area (81.0f, 14.0f, 1.0f, 30.0f));
    }
}

namespace WindowArt
{
    void windowBackground (juce::Graphics& g, Area area)
    {
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (28, 29, 31), area.getY(),
                                                           Palette::chassis.darker (0.15f), area.getBottom()));
        g.fillRect (area);

        titleStrip (g, area.withHeight (50.0f));

        // The mode panels: the tab column and the page.
        Painter::plate (g, { 10.0f, 60.0f, 146.0f, 304.0f }, 6.0f, panelLook);
        Painter::plate (g, { 164.0f, 60.0f, 1106.0f, 304.0f }, 6.0f, panelLook);

        // The surface: a seam, the control modules, and the bed of the keys.
        g.setColour (Palette::edge);
        g.fillRect (Area (0.0f, 371.0f, area.getWidth(), 1.0f));
        g.setColour (juce::Colours::white.withAlpha (0.04f));
        g.fillRect (Area (0.0f, 372.0f, area.getWidth(), 1.0f));

        for (const auto& module : { Area (6.0f, 380.0f, 146.0f, 126.0f),       // volume and programmable buttons
                                    Area (156.0f, 380.0f, 504.0f, 126.0f),     // knobs
                                    Area (664.0f, 380.0f, 344.0f, 126.0f),     // faders
                                    Area (1012.0f, 380.0f, 262.0f, 126.0f),    // switches
                                    Area (6.0f, 510.0f, 1268.0f, 166.0f) })    // pitch pad and keys
            Painter::plate (g, module, 6.0f, moduleLook);

        // The keyboard lies in a slot just larger than itself.
        const auto slot = Area (125.0f, 511.0f, 1146.0f, 164.0f);
        g.setColour (Palette::edge.darker (0.5f));
        g.fillRect (slot);
        g.setColour (juce::Colours::white.withAlpha (0.06f));
        g.fillRect (Area (slot.getX(), slot.getBottom(), slot.getWidth(), 1.0f));

        // The window's own edge.
        g.setColour (juce::Colour (64, 66, 69));
        g.drawRect (area, 1.0f);
    }

    void dialogBackground (juce::Graphics& g, Area area)
    {
        const auto body = area.reduced (4.0f);
        const auto radius = 8.0f;

        juce::DropShadow (juce::Colours::black.withAlpha (0.6f), 5, { 0, 1 })
            .drawForPath (g, Painter::rounded (body, radius));

        Painter::plate (g, body, radius, { { 54, 56, 59 }, { 34, 36, 38 }, Palette::edge, 0.10f });
        g.setColour (juce::Colour (96, 99, 102).withAlpha (0.6f));
        g.drawRoundedRectangle (body.reduced (1.5f), radius - 1.5f, 1.0f);

        // A thin amber accent under the top edge.
        const auto accent = Area (body.getX() + 24.0f, body.getY() + 3.0f, body.getWidth() - 48.0f, 1.0f);
        juce::ColourGradient fade (Palette::amber.withAlpha (0.0f), accent.getX(), 0.0f,
                                   Palette::amber.withAlpha (0.0f), accent.getRight(), 0.0f, false);
        fade.addColour (0.5, Palette::amber.withAlpha (0.9f));
        g.setGradientFill (fade);
        g.fillRect (accent);
    }
}
