#pragma once

#include "shell/overlay/MyStyle.h"

// A progress bar in the progress box's own look.
class MyProgressBar : public juce::ProgressBar
{
public:
    explicit MyProgressBar (double& shownFraction);
    ~MyProgressBar() override;

private:
    MyStyle style;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyProgressBar)
};
