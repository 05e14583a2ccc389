#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A flat dark tile with a centred text and a checked state; it clicks
// through the framework's onClick.
class CustomCheckButton : public juce::TextButton
{
public:
    void setChecked (bool shouldBeChecked);
    bool isChecked() const noexcept                 { return checked; }

    void setText (const juce::String& newText)      { text = newText; }
    const juce::String& getText() const noexcept    { return text; }

    void paint (juce::Graphics& g) override;

private:
    bool checked = false;
    juce::String text;
};
