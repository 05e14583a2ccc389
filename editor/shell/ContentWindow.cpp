/*
 * Draws a fixed-size message box: the embedded window art stretched over the whole component, a
 * white title above the middle, up to two lines of message below it, and an "OK" button centred
 * near the bottom. The constructor styles the button and sets the size, resized places the button,
 * and paint draws everything else on each repaint.
 */
#include "shell/ContentWindow.h"

#include "controls/Palette.h"
#include "resources/EmbeddedResources.h"

ContentWindow::ContentWindow (const juce::String& titleText, const juce::String& messageText)
    : message (messageText), title (titleText)
{
    okButton.setText ("OK");
    okButton.setBackgroundColour (juce::Colour (78, 76, 76));
    addAndMakeVisible (okButton);
    setSize (width, height);
}

void ContentWindow::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    g.drawImage (juce::ImageCache::getFromMemory (BinaryData::WindowBackground_png, BinaryData::WindowBackground_pngSize),
                 getLocalBounds().toFloat());

    g.setColour (juce::Colours::white);
    g.setFont (22.0f);
    // With the height of 216 the title band runs from y 31 to 97, above the message band that
    // starts at 86.
    g.drawText (title, 0, h / 2 - 77, w, 66, juce::Justification::centred, true);

    g.setColour (Palette::lightText);
    g.setFont (18.0f);

    // One line, cut when it is too long; a text with a line break takes two.
    const auto lines = juce::StringArray::fromLines (message);

    // A message of three or more lines shows only its first two, in 22-point rows from h / 2 - 22.
    if (lines.size() <= 1)
        g.drawText (message, 0, h / 2 - 22, w, 44, juce::Justification::centred, true);
    else
        for (int i = 0; i < 2; ++i)
            g.drawText (lines[i], 0, h / 2 - 22 + 22 * i, w, 22, juce::Justification::centred, true);
}

void ContentWindow::resized()
{
    // With the width of 482 the 100 by 30 button sits at x 191, y 156.
    okButton.setBounds (getWidth() / 2 - 50, getHeight() - 60, 100, 30);
    okButton.setBorder (juce::Colour (173, 171, 171), 1, 5);
}
