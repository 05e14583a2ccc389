/*
 * Paints the wait box: the window background image stretched over the whole box, then the text in
 * white, centred on a 22-pixel band at mid-height.
 */
#include "shell/overlay/MyAlertWindow.h"

#include "resources/EmbeddedResources.h"

MyAlertWindow::MyAlertWindow (const juce::String& waitText)
    : text (waitText)
{
    // Clicks stop at the box itself, and its children get none.
    setInterceptsMouseClicks (true, false);
}

void MyAlertWindow::paint (juce::Graphics& g)
{
    g.drawImage (juce::ImageCache::getFromMemory (BinaryData::WindowBackground_png, BinaryData::WindowBackground_pngSize),
                 getLocalBounds().toFloat());

    g.setColour (juce::Colours::white);
    g.setFont (18.0f);
    // Subtracting 11 from half the height centres the 22-pixel band; for a 160-pixel box it spans
    // 69 to 91.
    g.drawText (text, 0, getHeight() / 2 - 11, getWidth(), 22, juce::Justification::centred, true);
}
