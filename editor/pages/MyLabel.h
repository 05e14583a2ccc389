#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A page's label; a press on it commits the field being edited, as a press
// on the page's background does.
class MyLabel : public juce::Label
{
public:
    MyLabel();

    void mouseDown (const juce::MouseEvent& e) override;
};
