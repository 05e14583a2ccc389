#include "shell/overlay/FocusKeeper.h"

FocusKeeper::FocusKeeper()
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

FocusKeeper::~FocusKeeper()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void FocusKeeper::keepOn (juce::Component* box)
{
    kept = box;

    if (box != nullptr && box->isShowing())
        box->grabKeyboardFocus();
}

void FocusKeeper::globalFocusChanged (juce::Component* focused)
{
    auto* box = kept.getComponent();

    if (box == nullptr || focused == nullptr || ! box->isShowing())
        return;

    // Another window's focus, such as a prompt's or a chooser's, is left alone.
    if (focused == box || box->isParentOf (focused) || focused->getTopLevelComponent() != box->getTopLevelComponent())
        return;

    box->grabKeyboardFocus();
}
