#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The close or minimise button of the borderless window and of the dialogs:
// a round icon with a symbol layer the owner shows on hover. Clicks go
// through the framework's onClick.
class CustomSysButton : public juce::TextButton
{
public:
    explicit CustomSysButton (bool isCloseButton);

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    std::function<void (bool hovered)> onHover;
    bool showSymbol = false;
    bool isClose;

protected:
    void buttonStateChanged() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomSysButton)
};
