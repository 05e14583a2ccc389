/*
 * Moves the one key listener between windows; a SafePointer keeps a window already deleted from
 * being touched.
 */
#include "shell/platform/WindowKeyListening.h"

void WindowKeyListening::listenTo (juce::Component* window)
{
    if (window == listened.getComponent())
        return;

    if (auto* before = listened.getComponent())
        before->removeKeyListener (&listener);

    listened = window;

    if (window != nullptr)
        window->addKeyListener (&listener);
}
