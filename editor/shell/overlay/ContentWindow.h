#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/CustomImageButton.h"

// The message box: a title, the message and "OK", over the window art. A
// message of one line is cut when it is too long; one with line breaks shows
// every line whole, wrapped to the box, which grows when they need more room.
class ContentWindow : public juce::Component
{
public:
    static constexpr int width = 482;
    static constexpr int height = 216;    // the least height; the box is this big for up to three lines

    ContentWindow (const juce::String& title, const juce::String& message);

    void paint (juce::Graphics& g) override;
    void resized() override;
    // Return and Escape press "OK".
    bool keyPressed (const juce::KeyPress& key) override;

    CustomImageButton& getOkButton() noexcept        { return okButton; }
    const juce::String& getTitle() const noexcept    { return title; }
    const juce::String& getMessage() const noexcept  { return message; }

private:
    CustomImageButton okButton { 0 };
    juce::String message;
    juce::String title;
    juce::StringArray lines;    // the message as drawn

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentWindow)
};
