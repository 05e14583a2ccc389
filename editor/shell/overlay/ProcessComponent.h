#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "shell/overlay/MyProgressBar.h"
#include "shell/overlay/ProgressWatch.h"
#include "shell/ShellTimings.h"

#include <functional>
#include <memory>

// The progress box of a transfer: a title, the "Main Pack:" bar for whole
// blocks, the " Sub Pack:" bar for the packages of the current block and
// "Cancel". It watches its bars and reports a transfer that stopped moving.
class ProcessComponent : public juce::Component
{
public:
    static constexpr int width = 500;
    static constexpr int height = 220;

    explicit ProcessComponent (const juce::String& title, int stallMs = ShellTimings{}.progressStallMs);
    ~ProcessComponent() override;

    // main -1 keeps the main bar; a sub fraction above 0.9 shows as full.
    // Message thread only.
    void setProgress (double main, double sub);

    void paint (juce::Graphics& g) override;
    // Escape presses "Cancel".
    bool keyPressed (const juce::KeyPress& key) override;

    // false: the user pressed Cancel; true: the progress stalled. Message thread.
    std::function<void (bool stalled)> onFinish;

    double getMainProgress() const noexcept          { return mainProgress; }
    double getSubProgress() const noexcept           { return subProgress; }
    bool isWatching() const                          { return watch->isRunning(); }
    juce::TextButton& getCancelButton() noexcept     { return *cancelButton; }
    const juce::Label& getTitleLabel() const noexcept { return titleLabel; }

private:
    void cancelPressed();
    void stallReported();

    double mainProgress = 0.0;
    double subProgress = 0.0;
    std::shared_ptr<ProgressWatch> watch;

    juce::Label titleLabel, mainLabel, subLabel;
    std::unique_ptr<MyProgressBar> mainBar, subBar;
    std::unique_ptr<juce::TextButton> cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProcessComponent)
};
