/*
 * Draws alert boxes with the framework's frame and background, then a small icon in the column
 * left of the text, then the text. iconArea sizes a square at iconLeft and textTop, bounded by
 * largestIconSize, by the gap before the text column and by the highest visible button or field.
 * drawAlertBox draws the icon only when that square is not empty. iconPath builds a triangle for
 * warnings and a circle for the other types, then adds the sign's glyph outline, which even-odd
 * filling turns into a hole.
 */
#include "desktop/AlertBoxLook.h"

namespace
{
    // The icon's outline with its sign cut out of it.
    juce::Path iconPath (juce::MessageBoxIconType type, juce::Rectangle<float> area)
    {
        juce::Path icon;
        auto signArea = area;

        if (type == juce::MessageBoxIconType::WarningIcon)
        {
            icon.addTriangle (area.getCentreX(), area.getY(), area.getRight(), area.getBottom(), area.getX(), area.getBottom());
            // Corner radius is a tenth of the icon's width.
            icon = icon.createPathWithRoundedCorners (area.getWidth() / 10.0f);
            // Dropping the top 30% and bottom 8% sets the mark in the triangle's wider lower part.
            signArea = area.withTrimmedTop (area.getHeight() * 0.3f).withTrimmedBottom (area.getHeight() * 0.08f);
        }
        else
        {
            icon.addEllipse (area);
            signArea = area.reduced (area.getWidth() * 0.15f);
        }

        // Any type other than warning or info gets a question mark.
        const auto sign = type == juce::MessageBoxIconType::WarningIcon ? '!'
                        : type == juce::MessageBoxIconType::InfoIcon    ? 'i'
                                                                         : '?';
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText ({ signArea.getHeight(), juce::Font::bold }, juce::String::charToString (sign),
                              signArea.getX(), signArea.getY(), signArea.getWidth(), signArea.getHeight(),
                              juce::Justification::centred, 1);
        glyphs.createPath (icon);
        // With even-odd filling, where the glyph overlaps the outline it is cut out, so the
        // background shows through as the sign.
        icon.setUsingNonZeroWinding (false);
        return icon;
    }

    juce::Colour iconColour (juce::MessageBoxIconType type)
    {
        // Warning icons get one colour and all other types another, both at 80% opacity.
        return type == juce::MessageBoxIconType::WarningIcon ? juce::Colour (0xffff2a00).withAlpha (0.8f)
                                                              : juce::Colour (0xff00b0b9).withAlpha (0.8f);
    }
}

juce::Rectangle<int> AlertBoxLook::iconArea (const juce::AlertWindow& alert)
{
    if (alert.getAlertType() == juce::MessageBoxIconType::NoIcon)
        return {};

    // Nothing but the text lies above the first button or field.
    auto bottom = alert.getHeight() - 8;

    // Labels carry the text and are skipped. Any other visible child lowers the bound to 8 px
    // above its top.
    for (auto* child : alert.getChildren())
        if (child->isVisible() && dynamic_cast<juce::Label*> (child) == nullptr)
            bottom = std::min (bottom, child->getY() - 8);

    // With textLeft 81 and iconLeft 16 the column allows 57 px, so 52 wins unless the height is
    // smaller. For example, a button at y 70 gives a bottom of 62 and a height of 62 − 30 = 32, so
    // the icon is 32 px.
    const auto size = std::min ({ largestIconSize, textLeft - iconLeft - 8, bottom - textTop });
    return size > 0 ? juce::Rectangle<int> (iconLeft, textTop, size, size) : juce::Rectangle<int>();
}

void AlertBoxLook::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>&,
                                 juce::TextLayout& textLayout)
{
    // The box as the framework draws it.
    constexpr float cornerSize = 4.0f;
    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRoundedRectangle (alert.getLocalBounds().toFloat(), cornerSize, 2.0f);

    const auto bounds = alert.getLocalBounds().reduced (1);
    // Clipping to the box inset by one pixel keeps the fill and everything after it inside the
    // outline.
    g.reduceClipRegion (bounds);
    g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds.toFloat(), cornerSize);

    auto textX = bounds.getX();

    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        // The text moves over whenever the alert has an icon type, even if the icon area comes out
        // empty.
        textX = textLeft;
        const auto area = iconArea (alert);

        if (! area.isEmpty())
        {
            g.setColour (iconColour (alert.getAlertType()));
            g.fillPath (iconPath (alert.getAlertType(), area.toFloat()));
        }
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    textLayout.draw (g, juce::Rectangle<int> (textX, textTop, bounds.getWidth(),
                                              bounds.getHeight() - getAlertWindowButtonHeight() - 20)
                            .toFloat());
}
