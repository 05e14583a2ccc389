#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The progress bars' look: a white bar in a black rounded track, moving
// stripes while the progress is unknown.
class MyStyle : public juce::LookAndFeel_V4
{
public:
    ~MyStyle() override;

    void drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height,
                          double progress, const juce::String& textToShow) override;
};
