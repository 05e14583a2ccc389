/*
 * Lays out a transfer's progress box at fixed positions and ties it to a ProgressWatch.
 * setProgress feeds the two bars and the watch. The box ends through onFinish, with false on
 * Cancel or Escape and true when the watch reports a stall. The stall report comes on the watch's
 * thread and only posts to the message thread, where the SafePointer drops it if the box is gone.
 */
#include "shell/overlay/ProcessComponent.h"

ProcessComponent::ProcessComponent (const juce::String& title, int stallMs)
{
    setSize (width, height);

    const auto place = [this] (juce::Component& child, int x, int y, int w, int h)
    {
        addAndMakeVisible (child);
        child.setBounds (x, y, w, h);
    };

    titleLabel.setText (title, juce::dontSendNotification);
    mainLabel.setText ("Main Pack:", juce::dontSendNotification);
    subLabel.setText (" Sub Pack:", juce::dontSendNotification);

    // Each bar reads the double member it is given; these members are declared before the bars, so
    // they outlive them.
    mainBar = std::make_unique<MyProgressBar> (mainProgress);
    subBar = std::make_unique<MyProgressBar> (subProgress);
    cancelButton = std::make_unique<juce::TextButton> ("Cancel");

    place (titleLabel, 50, 10, 300, 30);
    place (mainLabel, 50, 53, 70, 30);
    place (subLabel, 50, 105, 70, 30);
    place (*mainBar, 150, 60, 250, 20);
    place (*subBar, 150, 110, 250, 20);
    place (*cancelButton, 200, 150, 100, 30);

    cancelButton->setColour (juce::TextButton::buttonColourId, juce::Colours::black);
    cancelButton->setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    cancelButton->onClick = [this] { cancelPressed(); };
    setWantsKeyboardFocus (true);

    // Made here, on the message thread; the watch thread only copies it.
    const juce::Component::SafePointer<ProcessComponent> self (this);

    watch = ProgressWatch::start (std::chrono::milliseconds (stallMs), [self]
    {
        // The report only posts from the watch thread; the box is touched on the message thread
        // alone.
        juce::MessageManager::callAsync ([self]
        {
            if (auto* box = self.getComponent())
                box->stallReported();
        });
    });
}

ProcessComponent::~ProcessComponent()
{
    // The watch thread holds only the watch, never this box.
    watch->stop();
}

void ProcessComponent::setProgress (double main, double sub)
{
    // -1 keeps the last main value; setProgress (-1, 0.5) moves only the sub bar.
    if (main != -1.0)
        mainProgress = main;

    // A sub fraction of 0.95 becomes 1.0, so a nearly finished block shows full.
    if (sub > 0.9)
        sub = 1.0;

    subProgress = sub;
    // The watch gets the stored values, so a kept main value counts as unchanged.
    watch->record (mainProgress, subProgress);
}

bool ProcessComponent::keyPressed (const juce::KeyPress& key)
{
    if (! key.isKeyCode (juce::KeyPress::escapeKey))
        return false;

    cancelPressed();
    return true;
}

void ProcessComponent::cancelPressed()
{
    // Without a handler, Cancel and Escape do nothing and the watch keeps running.
    if (onFinish == nullptr)
        return;

    // Stopping first makes a stall report that is already posted find the watch stopped, so it is
    // dropped.
    watch->stop();
    // A copy runs, so the call survives onFinish being reassigned or cleared during it.
    auto finish = onFinish;
    finish (false);
}

void ProcessComponent::stallReported()
{
    // A Cancel pressed after the stall was seen wins.
    if (watch->isRunning() && onFinish != nullptr)
    {
        // The watch thread has already ended after the stall, but running stays set, so this
        // branch runs once per report.
        auto finish = onFinish;
        finish (true);
    }
}

void ProcessComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (50, 50, 50));
}
