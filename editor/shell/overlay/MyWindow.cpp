/*
 * Builds the transparent full-window overlay, which keeps clicks and focus; showMessage centres a
 * message box on it, and the box's OK runs closeCallback.
 */
#include "shell/overlay/MyWindow.h"

MyWindow::MyWindow()
{
    setOpaque (false);
    setInterceptsMouseClicks (true, true);
    setWantsKeyboardFocus (true);
}


MyWindow::~MyWindow() = default;

void MyWindow::showMessage (const juce::String& title, const juce::String& message)
{
    content = std::make_unique<ContentWindow> (title, message);
    addAndMakeVisible (*content);
    content->setBounds (content->getBounds().withCentre (getLocalBounds().getCentre()));

    // The callback fires at the press; a copy runs, so reassigning closeCallback during it does no
    // harm.
    content->getOkButton().onDown = [this]
    {
        if (auto close = closeCallback)
            close();
    };

    focusOn (*content);
}
