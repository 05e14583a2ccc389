#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Drives the framework's own pointer through a window's peer, as the
// windowing system does: hover, press, drag and release reach components with
// the real pointer state (mouse-button-down tests, focus on press). Each
// touch index is a pointer of its own, so several can be held down at once.
class RealPointer
{
public:
    // The window must be on the desktop.
    explicit RealPointer (juce::Component& window, int touchIndex = -1);

    void moveTo (juce::Component& target, juce::Point<int> local);
    void press (juce::Component& target, juce::Point<int> local);
    void dragTo (juce::Component& target, juce::Point<int> local);
    void release();

private:
    void send (juce::Component& target, juce::Point<int> local, bool buttonDown);

    juce::Component& window;
    int touch;
    juce::Point<float> last;
    int64_t time = 0;
};

// Puts the component on the desktop as a plain window and waits until it shows.
void showAsWindow (juce::Component& component);

// Runs the message loop until the window has handled every event the window
// system queued for it before the call (a move made from outside, seen after
// them, tells when); false when that did not happen in time.
bool waitForEventsBefore (juce::ComponentPeer& peer);
