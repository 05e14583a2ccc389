#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The framework's look, but an alert box draws its icon whole, in the column
// the box leaves free left of its text, rather than as a large mark that runs
// off the box's corner and under the text. Each program makes it its default
// look-and-feel, so every alert, its own and the framework's, is drawn this way.
class AlertBoxLook : public juce::LookAndFeel_V4
{
public:
    // The framework lays an alert's text out this far right of the box's
    // edge when the alert has an icon, and from this height down.
    static constexpr int textLeft = 81;
    static constexpr int textTop = 30;

    static constexpr int iconLeft = 16;
    static constexpr int largestIconSize = 52;

    void drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                       juce::TextLayout& textLayout) override;

    // Where the alert's icon goes: beside the text's first lines and above
    // the buttons and fields. Empty for an alert without an icon.
    static juce::Rectangle<int> iconArea (const juce::AlertWindow& alert);
};
