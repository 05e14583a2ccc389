#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "shell/platform/WindowKeyListening.h"

// Keeps the keyboard's focus on a box while it shows. A box that comes up
// while its window is in the background cannot take the focus, and when the
// window comes to the front again the framework gives the focus back to the
// component that had it, under the box. This moves the focus to the box
// whenever it lands elsewhere in the box's window (but not in front of the
// box: a box over it, or a list opened from it, keeps the focus), and hands
// the box a key that reached the window before the focus was moved back.
// Message thread only.
class FocusKeeper : private juce::FocusChangeListener,
                    private juce::KeyListener
{
public:
    FocusKeeper();
    ~FocusKeeper() override;

    // The box to keep the focus on, which takes it now if it can; nullptr
    // lets go.
    void keepOn (juce::Component* box);

private:
    void globalFocusChanged (juce::Component* focused) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    // The box, when it shows and the component is elsewhere in its window.
    juce::Component* boxAwayFrom (juce::Component* other) const;

    juce::Component::SafePointer<juce::Component> kept;
    WindowKeyListening listening { *this };

    JUCE_DECLARE_NON_COPYABLE (FocusKeeper)
};
