#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps the keyboard's focus on a box while it shows. A box that comes up
// while its window is in the background cannot take the focus; when the
// window comes to the front again, the framework gives the focus back to
// the component that had it, under the box. This moves it to the box
// whenever it lands elsewhere in the box's window. Message thread only.
class FocusKeeper : private juce::FocusChangeListener
{
public:
    FocusKeeper();
    ~FocusKeeper() override;

    // The box to keep the focus on, which takes it now if it can; nullptr
    // lets go.
    void keepOn (juce::Component* box);

private:
    void globalFocusChanged (juce::Component* focused) override;

    juce::Component::SafePointer<juce::Component> kept;

    JUCE_DECLARE_NON_COPYABLE (FocusKeeper)
};
