/*
 * Gives combo boxes, their lists and scroll bars a dark look, drawing scroll bars with a dark
 * track, a one-pixel outline on the right and bottom, and a pill-shaped thumb. Popup menus and
 * combo boxes use a 13-point font.
 */
#include "controls/mylookfeel.h"

#include "controls/Palette.h"

void mylookfeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                bool isMouseOver, bool isMouseDown)
{
    g.setColour (Palette::darkTile);
    g.fillRect (x, y, width, height);

    g.setColour (Palette::outline);
    g.fillRect (x + width - 1, y, 1, height);
    g.fillRect (x, y + height - 1, width, 1);

    // A thumb size of 0 or less draws the track alone.
    if (thumbSize <= 0)
        return;

    // The inset is a quarter of the bar's thickness on each side. A 12-pixel bar gives a 6-pixel
    // thumb with radius 3, so the ends are fully round.
    const auto inset = (float) (isScrollbarVertical ? width : height) * 0.25f;
    juce::Rectangle<float> thumb;
    float cornerRadius = 0.0f;

    if (isScrollbarVertical)
    {
        thumb = { (float) x + inset, (float) thumbStartPosition + inset,
                  (float) width - 2.0f * inset, (float) thumbSize - 2.0f * inset };
        cornerRadius = thumb.getWidth() * 0.5f;
    }
    else
    {
        thumb = { (float) thumbStartPosition + inset, (float) y + inset,
                  (float) thumbSize - 2.0f * inset, (float) height - 2.0f * inset };
        cornerRadius = thumb.getHeight() * 0.5f;
    }

    const bool active = isMouseOver || isMouseDown;
    auto colour = Palette::scrollThumb;

    // Hovering or pressing doubles the thumb's opacity, capped at fully opaque.
    if (active)
        colour = colour.withAlpha (juce::jmin (1.0f, colour.getFloatAlpha() * 2.0f));

    g.setColour (colour);
    g.fillRoundedRectangle (thumb, cornerRadius);

    g.setColour (colour.contrasting (active ? 0.2f : 0.1f));
    g.drawRoundedRectangle (thumb, cornerRadius, 1.0f);
}

juce::Font mylookfeel::getPopupMenuFont()
{
    return juce::Font (13.0f);
}

juce::Font mylookfeel::getComboBoxFont (juce::ComboBox&)
{
    return juce::Font (13.0f);
}
