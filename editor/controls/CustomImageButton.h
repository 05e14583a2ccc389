#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The editor's general button: a rounded colour plate with an optional
// border, images and a text. It reports the mouse press and the release
// (onDown, onUp), never a click.
class CustomImageButton : public juce::TextButton
{
public:
    explicit CustomImageButton (int identifier);

    void setBackgroundColour (juce::Colour colour);
    void setTextColour (juce::Colour colour);
    void setFontHeight (float height);
    void setText (const juce::String& newText);
    void setImages (const juce::Image& normal, const juce::Image& pressed);
    void setBorder (juce::Colour colour, int thickness, int radius);
    void clearHover();

    int getId() const noexcept                  { return id; }
    bool isHovered() const noexcept             { return isOver; }
    bool isPressedDown() const noexcept         { return isDown; }
    const juce::String& getText() const noexcept { return text; }
    juce::Colour getTextColour() const noexcept { return textColour; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void paint (juce::Graphics& g) override;

    std::function<void()> onDown;
    std::function<void()> onUp;

    bool dimText = true;
    float fontHeight = 13.0f;

private:
    // Calls the report on a copy: the owner may delete this button from it.
    // False when the button is gone afterwards.
    bool report (const std::function<void()>& callback);
    void setPressed (bool down, const std::function<void()>& callback);

    int id;
    bool isOver = false;
    bool isDown = false;
    bool drawBorder = false;
    juce::Colour borderColour { juce::Colours::transparentBlack };
    int borderThickness = 0;
    int cornerRadius = 0;
    juce::Colour backgroundColour { juce::Colour (200, 200, 200).withAlpha ((juce::uint8) 0) };
    juce::Image normalImage, pressedImage;
    juce::Colour textColour { juce::Colours::white };
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomImageButton)
};
