#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A virtual switch of the Play Mode surface, drawn from the key images. It
// reports the press and the release with its number, never a click.
class CustomSwitchButton : public juce::TextButton,
                           private juce::Button::Listener
{
public:
    explicit CustomSwitchButton (int number);
    ~CustomSwitchButton() override;

    void setText (const juce::String& newText)      { text = newText; }
    const juce::String& getText() const noexcept    { return text; }
    int getId() const noexcept                      { return id; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;

    std::function<void (int number, bool pressed)> onSwitch;
    bool lightStyle = false;
    juce::Colour textColour { juce::Colours::transparentBlack };

private:
    void buttonClicked (juce::Button*) override {}
    void report (bool pressed);

    juce::Array<juce::Image> images;
    juce::String text;
    int id;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomSwitchButton)
};
