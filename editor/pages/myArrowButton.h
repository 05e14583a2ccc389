#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The zone editor's page arrows: a triangle stretched over the button with a
// soft shadow. A disabled arrow is invisible but keeps its place.
class myArrowButton : public juce::ArrowButton
{
public:
    // direction as a fraction of a full turn: 0 points right, 0.5 left.
    myArrowButton (const juce::String& name, float direction, juce::Colour fill);

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void enablementChanged() override;

    juce::Colour arrowColour;
    juce::Path arrowPath;
};
