/*
 * Gives a juce::ProgressBar the MyStyle look that it owns.
 */
#include "shell/overlay/MyProgressBar.h"

MyProgressBar::MyProgressBar (double& shownFraction)
    : juce::ProgressBar (shownFraction)
{
    setLookAndFeel (&style);
}

MyProgressBar::~MyProgressBar()
{
    // The look is detached before the style member is destroyed with the bar.
    setLookAndFeel (nullptr);
}
