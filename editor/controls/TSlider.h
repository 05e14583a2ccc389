#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/CustomImageButton.h"
#include "controls/HideSlider.h"
#include "controls/RotarySliderStyle.h"
#include "controls/processSlider.h"

#include <functional>

// A rotary knob of the Play Mode surface in four layers: the background
// image, a rotating cap, the red value ring and, on top, the invisible slider
// that takes the mouse. It reports its value 0 to 100 scaled to 0 to 127.
class TSlider : public juce::Component
{
public:
    explicit TSlider (int identifier);

    void setValueEditor (juce::TextEditor* editor) noexcept  { valueEditor = editor; }
    void setInteractive (bool interactive) noexcept          { knob.locked = ! interactive; }
    void setOnValue (std::function<void (int identifier, int value)> callback);

    // Sets the value 0 to 100; valueChanged follows asynchronously.
    void setValue (double value);
    double getValue() const                                  { return knob.getValue(); }
    int getId() const noexcept                               { return id; }

    // The cap's rotation for a value: -2.5 radians at 0, +2.5 at 100.
    static float capAngleFor (double value) noexcept         { return (float) (-2.5 + 5.0 * value / 100.0); }

    HideSlider& getKnob() noexcept                           { return knob; }
    CustomImageButton& getCap() noexcept                     { return cap; }
    processSlider& getRing() noexcept                        { return ring; }

    virtual void valueChanged();

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void turnCap();

    int id;
    // One ring style for every knob: it holds nothing of its own.
    juce::SharedResourcePointer<RotarySliderStyle> style;
    juce::AffineTransform baseTransform;
    HideSlider knob;
    CustomImageButton cap { 0 };
    processSlider ring;
    juce::TextEditor* valueEditor = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TSlider)
};
