/*
 * A see-through overlay that takes all clicks and shows one message box centred in it; the box's
 * OK button calls closeCallback when one is set.
 */
#include "shell/MyWindow.h"

MyWindow::MyWindow()
{
    setOpaque (false);
    setInterceptsMouseClicks (true, true);
}

MyWindow::~MyWindow() = default;

void MyWindow::showMessage (const juce::String& title, const juce::String& message)
{
    // A new message replaces the box shown before it.
    content = std::make_unique<ContentWindow> (title, message);
    addAndMakeVisible (*content);
    content->setBounds (getWidth() / 2 - ContentWindow::width / 2, getHeight() / 2 - ContentWindow::height / 2,
                        ContentWindow::width, ContentWindow::height);

    content->getOkButton().onDown = [this]
    {
        if (auto close = closeCallback)
            close();
    };
}
