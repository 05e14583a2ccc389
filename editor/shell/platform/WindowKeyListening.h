#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps a key listener on one window at a time: moving it to another takes it
// off the one before; it leaves the last when it goes. Message thread only.
class WindowKeyListening
{
public:
    explicit WindowKeyListening (juce::KeyListener& listenerToPlace) : listener (listenerToPlace) {}
    ~WindowKeyListening()                                  { listenTo (nullptr); }

    // nullptr: on no window.
    void listenTo (juce::Component* window);

private:
    juce::KeyListener& listener;
    juce::Component::SafePointer<juce::Component> listened;

    JUCE_DECLARE_NON_COPYABLE (WindowKeyListening)
};
