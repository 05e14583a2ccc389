#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/CustomImageButton.h"

// The message box: a title, one line of message and "OK", over the window art.
class ContentWindow : public juce::Component
{
public:
    static constexpr int width = 482;
    static constexpr int height = 216;

    ContentWindow (const juce::String& title, const juce::String& message);

    void paint (juce::Graphics& g) override;
    void resized() override;

    CustomImageButton& getOkButton() noexcept        { return okButton; }
    const juce::String& getTitle() const noexcept    { return title; }
    const juce::String& getMessage() const noexcept  { return message; }

private:
    CustomImageButton okButton { 0 };
    juce::String message;
    juce::String title;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentWindow)
};
