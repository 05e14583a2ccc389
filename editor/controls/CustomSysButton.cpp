/*
 * Paints the close or minimise icon, with its symbol layer on top while showSymbol is set, and
 * passes hover changes on to onHover. isClose is fixed at construction and picks which icon and
 * symbol pair is drawn.
 */
#include "controls/CustomSysButton.h"

#include "resources/EmbeddedResources.h"

CustomSysButton::CustomSysButton (bool isCloseButton)
    : isClose (isCloseButton)
{
}

void CustomSysButton::mouseEnter (const juce::MouseEvent& e)
{
    // The base handler runs first and keeps the framework's hover handling; the owner is told
    // afterwards.
    juce::TextButton::mouseEnter (e);

    if (auto hover = onHover)
        hover (true);
}

void CustomSysButton::mouseExit (const juce::MouseEvent& e)
{
    juce::TextButton::mouseExit (e);

    // onHover is called through a copy, as it is on entering.
    if (auto hover = onHover)
        hover (false);
}

void CustomSysButton::paint (juce::Graphics& g)
{
    const auto icon = isClose
        ? juce::ImageCache::getFromMemory (BinaryData::MAC_ICONclose_png, BinaryData::MAC_ICONclose_pngSize)
        : juce::ImageCache::getFromMemory (BinaryData::MAC_ICONmini_png, BinaryData::MAC_ICONmini_pngSize);

    g.setOpacity (1.0f);
    g.drawImage (icon, getLocalBounds().toFloat());

    // The symbol is drawn over the icon at the same bounds.
    if (showSymbol)
    {
        const auto symbol = isClose
            ? juce::ImageCache::getFromMemory (BinaryData::MAC_Textclose_png, BinaryData::MAC_Textclose_pngSize)
            : juce::ImageCache::getFromMemory (BinaryData::MAC_Textmini_png, BinaryData::MAC_Textmini_pngSize);

        g.drawImage (symbol, getLocalBounds().toFloat());
    }
}

// Half transparent while the mouse button is down on it.
void CustomSysButton::buttonStateChanged()
{
    setAlpha (isMouseButtonDown() ? 0.5f : 1.0f);
}
