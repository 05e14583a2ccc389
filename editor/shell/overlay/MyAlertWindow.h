#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The wait box: one line of text over the window art, without a button. It
// goes when its overlay is replaced or hidden. The main component names it
// MainComponent::MyAlertWindow.
class MyAlertWindow : public juce::Component
{
public:
    explicit MyAlertWindow (const juce::String& text);

    void paint (juce::Graphics& g) override;

    const juce::String& getText() const noexcept   { return text; }

private:
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyAlertWindow)
};
