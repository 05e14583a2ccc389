/*
 * Draws the About box's text itself and closes it only through closeCallback, which the OK button,
 * Return and Escape all call. With no callback set they do nothing.
 */
#include "shell/app/MyVersionWindow.h"

QZ61AApplication::MyVersionWindow::MyVersionWindow()
{
    okButton.setColour (juce::TextButton::buttonColourId, juce::Colour (50, 50, 50));
    okButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (100, 100, 100));
    okButton.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    okButton.onClick = [this]
    {
        // Runs a copy, so a callback that changes closeCallback does not pull itself away
        // mid-call.
        if (auto close = closeCallback)
            close();
    };

    addAndMakeVisible (okButton);
    setWantsKeyboardFocus (true);
    setSize (width, height);
}

bool QZ61AApplication::MyVersionWindow::keyPressed (const juce::KeyPress& key)
{
    // Other keys return false and go on to the parent.
    if (! key.isKeyCode (juce::KeyPress::returnKey) && ! key.isKeyCode (juce::KeyPress::escapeKey))
        return false;

    if (auto close = closeCallback)
        close();

    return true;
}

void QZ61AApplication::MyVersionWindow::paint (juce::Graphics& g)
{
    constexpr int lineHeight = 17;
    const auto w = getWidth();

    g.fillAll (juce::Colours::black);

    g.setColour (juce::Colours::white);
    g.setFont (20.0f);
    g.drawRect (getLocalBounds(), 1);

    g.drawText (lines[0], 0, 20, w, 22, juce::Justification::centred, true);

    g.setFont (16.0f);
    g.drawText (lines[1], 0, 42, w, 22, juce::Justification::centred, true);

    g.setFont (13.0f);
    g.setColour (juce::Colours::white.withAlpha (0.8f));

    // Notice lines start at y 78, under the version's row (42 to 64), each 17 lower: the third
    // sits at 112.
    for (int i = 0; i < notice.size(); ++i)
        g.drawFittedText (notice[i], 10, 78 + i * lineHeight, w - 20, lineHeight, juce::Justification::centred, 1, 0.9f);
}

void QZ61AApplication::MyVersionWindow::resized()
{
    // Centred, 80 wide, its top 40 above the bottom: at 400 by 250, x 160 and y 210.
    okButton.setBounds (getWidth() / 2 - 40, getHeight() - 40, 80, 20);
}
