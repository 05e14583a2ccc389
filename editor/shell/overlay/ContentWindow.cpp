/*
 * Builds the message box. The message is split into lines once, in the constructor, and those
 * lines set both the box's height and where paint draws each line.
 */
#include "shell/overlay/ContentWindow.h"

#include "controls/Palette.h"
#include "resources/EmbeddedResources.h"
#include "shell/overlay/TextWrap.h"

namespace
{
    constexpr float messageFontHeight = 18.0f;
    constexpr int lineHeight = 22;
    constexpr int sideMargin = 10;
    constexpr int linesInLeastBox = 3;

    juce::StringArray linesOf (const juce::String& message)
    {
        if (! message.containsAnyOf ("\r\n"))
            return { message };

        const juce::Font font (messageFontHeight);
        // The wrap width is the box width less both margins, 482 - 20 = 462 pixels. Text is
        // measured at the same font height paint uses, so each wrapped line fits when it is drawn.
        return wrapToWidth (message, static_cast<float> (ContentWindow::width - 2 * sideMargin),
                            [&font] (const juce::String& text) { return font.getStringWidthFloat (text); });
    }
}

ContentWindow::ContentWindow (const juce::String& titleText, const juce::String& messageText)
    : message (messageText), title (titleText), lines (linesOf (messageText))
{
    okButton.setText ("OK");
    okButton.setBackgroundColour (juce::Colour (78, 76, 76));
    addAndMakeVisible (okButton);
    setWantsKeyboardFocus (true);
    // The box grows by one line height for each line past three. Five lines give 216 + 22 * 2 =
    // 260 pixels, while three or fewer keep the box at 216.
    setSize (width, height + lineHeight * juce::jmax (0, lines.size() - linesInLeastBox));
}

void ContentWindow::paint (juce::Graphics& g)
{
    const auto w = getWidth();

    g.drawImage (juce::ImageCache::getFromMemory (BinaryData::WindowBackground_png, BinaryData::WindowBackground_pngSize),
                 getLocalBounds().toFloat());

    g.setColour (juce::Colours::white);
    g.setFont (22.0f);
    g.drawText (title, 0, height / 2 - 77, w, 66, juce::Justification::centred, true);

    g.setColour (Palette::lightText);
    g.setFont (messageFontHeight);

    if (lines.size() <= 1)
    {
        g.drawText (message, 0, height / 2 - lineHeight, w, 2 * lineHeight, juce::Justification::centred, true);
        return;
    }

    // Centred in the least box; more lines than it holds go below, into the grown box.
    const auto top = height / 2 - lineHeight * juce::jmin (lines.size(), linesInLeastBox) / 2;

    // With five lines, top is 108 - 22 * 3 / 2 = 75, so lines four and five fall into the grown
    // part of the box.
    for (int i = 0; i < lines.size(); ++i)
        g.drawText (lines[i], 0, top + lineHeight * i, w, lineHeight, juce::Justification::centred, true);
}

bool ContentWindow::keyPressed (const juce::KeyPress& key)
{
    if (! key.isKeyCode (juce::KeyPress::returnKey) && ! key.isKeyCode (juce::KeyPress::escapeKey))
        return false;

    // A key with no onDown handler set is still consumed.
    if (auto press = okButton.onDown)
        press();

    return true;
}

void ContentWindow::resized()
{
    okButton.setBounds (getWidth() / 2 - 50, getHeight() - 60, 100, 30);
    okButton.setBorder (juce::Colour (173, 171, 171), 1, 5);
}
