/*
 * Draws a button from a colour plate, an optional border, images and a centred text, and reports
 * mouse press and release through onDown and onUp. The mouse handlers keep isOver and isDown,
 * which paint reads for the hover dimming, the pressed image and the text alpha; the colour, font
 * and text setters repaint only on a change.
 */
#include "controls/CustomImageButton.h"

CustomImageButton::CustomImageButton (int identifier)
    : id (identifier)
{
}

void CustomImageButton::setBackgroundColour (juce::Colour colour)
{
    if (colour != backgroundColour)
    {
        backgroundColour = colour;
        repaint();
    }
}

void CustomImageButton::setTextColour (juce::Colour colour)
{
    if (colour != textColour)
    {
        textColour = colour;
        repaint();
    }
}

void CustomImageButton::setFontHeight (float height)
{
    // A negative height is ignored, and a change under 0.0001 counts as none.
    if (height < 0.0f)
        return;

    if (std::abs (height - fontHeight) > 0.0001f)
    {
        fontHeight = height;
        repaint();
    }
}

void CustomImageButton::setText (const juce::String& newText)
{
    if (newText != text)
    {
        text = newText;
        repaint();
    }
}

void CustomImageButton::setImages (const juce::Image& normal, const juce::Image& pressed)
{
    if (normal != normalImage)
        normalImage = normal;

    if (pressed != pressedImage)
        pressedImage = pressed;

    repaint();
}

void CustomImageButton::setBorder (juce::Colour colour, int thickness, int radius)
{
    drawBorder = true;
    borderColour = colour;
    borderThickness = thickness;
    cornerRadius = radius;
}

void CustomImageButton::clearHover()
{
    isOver = false;
    repaint();
}

bool CustomImageButton::report (const std::function<void()>& callback)
{
    if (callback == nullptr)
        return true;

    // The SafePointer turns null if the callback deletes this button, and the local copy keeps the
    // callable alive while it runs.
    juce::Component::SafePointer<CustomImageButton> self (this);
    auto call = callback;
    call();
    return self != nullptr;
}

void CustomImageButton::mouseEnter (const juce::MouseEvent&)
{
    isOver = true;
    // Hovering takes the keyboard focus from every component, so a field being typed in loses its
    // focus.
    juce::Component::unfocusAllComponents();
    repaint();
}

void CustomImageButton::mouseExit (const juce::MouseEvent&)
{
    isOver = false;
    repaint();
}

void CustomImageButton::mouseDown (const juce::MouseEvent&)
{
    setPressed (true, onDown);
}

void CustomImageButton::mouseUp (const juce::MouseEvent&)
{
    setPressed (false, onUp);
}

void CustomImageButton::setPressed (bool down, const std::function<void()>& callback)
{
    isDown = down;

    if (! report (callback))
        return;

    // After a press or release, the hover mark follows the keyboard focus rather than the pointer.
    isOver = hasKeyboardFocus (false);
    repaint();
}

void CustomImageButton::enablementChanged()
{
    setAlpha (isEnabled() ? 1.0f : 0.5f);
    juce::TextButton::enablementChanged();
}

void CustomImageButton::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const bool enabled = isEnabled();
    const float radius = (float) juce::jmax (0, cornerRadius);

    const float alphaFactor = enabled ? (isOver ? 0.8f : 1.0f) : 0.5f;
    // Example: a plate alpha of 200 fills at 160 while hovered and at 100 when disabled, where the
    // component alpha of 0.5 also applies on top.
    const auto fillAlpha = (juce::uint8) (int) ((float) backgroundColour.getAlpha() * alphaFactor);

    // A plate or a text in a transparent colour would not show: it is not drawn.
    if (fillAlpha != 0)
    {
        g.setColour (backgroundColour.withAlpha (fillAlpha));
        g.fillRoundedRectangle (bounds, radius);
    }

    if (drawBorder)
    {
        g.setColour (borderColour);
        g.drawRoundedRectangle (bounds, radius, (float) borderThickness);
    }

    if (normalImage.isValid())
    {
        // The pressed image shows only while the button is enabled and pressed, and only when one
        // was set.
        const auto& image = enabled && isDown && pressedImage.isValid() ? pressedImage : normalImage;

        g.setOpacity (isOver && enabled ? 204.0f / 255.0f : 1.0f);
        // Images fill the width but stop 2 pixels above the bottom edge.
        g.drawImage (image, juce::Rectangle<float> (0.0f, 0.0f, bounds.getWidth(), bounds.getHeight() - 2.0f));
        g.setOpacity (1.0f);
    }

    // The text keeps its full colour only with focus, hover and enablement, or with dimText off;
    // otherwise its alpha is set to 0.7.
    const bool fullText = (hasKeyboardFocus (false) && isOver && enabled) || ! dimText;
    const auto shownText = fullText ? textColour : textColour.withAlpha (0.7f);

    if (text.isEmpty() || shownText.isTransparent())
        return;

    g.setColour (shownText);
    g.setFont (fontHeight);
    g.drawText (text, bounds, juce::Justification::centred, true);
}
