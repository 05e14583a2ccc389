/*
 * Paints a toggle tile. Checking it darkens the tile and turns its own text amber, and setChecked
 * repaints so the change shows at once.
 */
#include "controls/CustomCheckButton.h"

#include "controls/Palette.h"

void CustomCheckButton::setChecked (bool shouldBeChecked)
{
    checked = shouldBeChecked;
    repaint();
}

void CustomCheckButton::paint (juce::Graphics& g)
{
    // The fill and text colours follow the checked member only; the framework's toggle state plays
    // no part here.
    g.fillAll (checked ? Palette::darkTile : Palette::tile);

    g.setColour (juce::Colours::white);
    g.drawRect (getLocalBounds(), 1);

    g.setColour (checked ? Palette::amber : juce::Colours::white);
    g.setFont (15.0f);
    g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
}
