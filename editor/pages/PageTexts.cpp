/*
 * Draws each caption of a page's text table into its own rectangle, all in one colour and font.
 */
#include "pages/PageTexts.h"

void paintPageTexts (juce::Graphics& g, const PageText* rows, size_t count, const juce::Font& font)
{
    g.setColour (PageStyle::labelColour);
    g.setFont (font);

    for (size_t i = 0; i < count; ++i)
        g.drawText (rows[i].text, rows[i].area, juce::Justification::centredLeft, false);
}
