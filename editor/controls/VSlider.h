#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A vertical fader of the Play Mode surface, drawn from its images with a red
// value track. It keeps its value 0 to 100 in a framework slider that is never
// shown and reports it scaled to 0 to 127. Locked (Edit Mode), a press only
// reports the current value.
class VSlider : public juce::Component
{
public:
    explicit VSlider (int identifier);

    void setValueEditor (juce::TextEditor* editor) noexcept  { valueEditor = editor; }
    void setInteractive (bool interactive) noexcept          { locked = ! interactive; }
    bool isLocked() const noexcept                           { return locked; }
    int getId() const noexcept                               { return id; }

    // Sets the value 0 to 100; valueChanged follows asynchronously.
    void setValue (double value);
    double getValue() const;

    virtual void valueChanged();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Whole wheel steps carried between events; always 0 after an event,
    // since every whole step is applied at once.
    int wheelAccumulator = 0;
    std::function<void (int identifier, int value)> onValue;

private:
    void report (int value);

    int id;
    bool locked = true;
    juce::TextEditor* valueEditor = nullptr;
    juce::Slider innerSlider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VSlider)
};
