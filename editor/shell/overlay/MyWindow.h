#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "shell/overlay/ContentWindow.h"
#include "shell/overlay/FocusKeeper.h"

#include <functional>
#include <memory>

// The full-window overlay: transparent, it takes every mouse click on its area
// and every key its box leaves, and so blocks the editor underneath the box
// it carries.
class MyWindow : public juce::Component
{
public:
    MyWindow();
    ~MyWindow() override;

    // Replaces the message box with a new one, centred; its "OK" press runs closeCallback.
    void showMessage (const juce::String& title, const juce::String& message);

    ContentWindow* getContent() const noexcept   { return content.get(); }

    // The keyboard's focus goes to the box, or to the overlay when the box
    // has no buttons, and stays there while the overlay shows.
    void focusOn (juce::Component& box)                 { focus.keepOn (&box); }
    bool keyPressed (const juce::KeyPress&) override    { return true; }

    std::function<void()> closeCallback;

private:
    std::unique_ptr<ContentWindow> content;
    FocusKeeper focus;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyWindow)
};
