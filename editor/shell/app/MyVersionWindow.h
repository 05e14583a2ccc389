#pragma once

#include "shell/app/QZ61AApplication.h"

#include <functional>

// The About box: the application's name and version, its legal notice, and "OK".
class QZ61AApplication::MyVersionWindow : public juce::Component
{
public:
    static constexpr int width = 400;
    static constexpr int height = 250;

    MyVersionWindow();

    void paint (juce::Graphics& g) override;
    void resized() override;
    // Return and Escape press "OK".
    bool keyPressed (const juce::KeyPress& key) override;

    juce::StringArray lines;
    // Under the name and the version, in smaller type, one line each.
    juce::StringArray notice;
    std::function<void()> closeCallback;

    juce::TextButton& getOkButton() noexcept   { return okButton; }

private:
    juce::TextButton okButton { "OK" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyVersionWindow)
};
