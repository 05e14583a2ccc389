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
    listening.listenTo (box != nullptr ? box->getTopLevelComponent() : nullptr);

    if (box != nullptr && box->isShowing())
        box->grabKeyboardFocus();
}

namespace
{
    // True when the component lies in a sibling branch drawn in front of the
    // box's, such as a later overlay with a box of its own.
    bool inFrontOf (juce::Component& other, juce::Component& box)
    {
        for (auto* branch = &other; auto* parent = branch->getParentComponent(); branch = parent)
        {
            if (! parent->isParentOf (&box))
                continue;

            auto* boxBranch = &box;

            while (boxBranch->getParentComponent() != parent)
                boxBranch = boxBranch->getParentComponent();

            return parent->getIndexOfChildComponent (branch) > parent->getIndexOfChildComponent (boxBranch);
        }

        return false;
    }
}

juce::Component* FocusKeeper::boxAwayFrom (juce::Component* other) const
{
    auto* box = kept.getComponent();

    if (box == nullptr || other == nullptr || ! box->isShowing())
        return nullptr;

    // Another window, such as a prompt's or a chooser's, is left alone.
    if (other == box || box->isParentOf (other) || other->getTopLevelComponent() != box->getTopLevelComponent())
        return nullptr;

    // A box shown over this one, or a list opened from it, keeps the focus.
    if (inFrontOf (*other, *box))
        return nullptr;

    return box;
}

void FocusKeeper::globalFocusChanged (juce::Component* focused)
{
    if (auto* box = boxAwayFrom (focused))
        box->grabKeyboardFocus();
}

bool FocusKeeper::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    auto* box = boxAwayFrom (origin);

    if (box == nullptr)
        return false;

    box->grabKeyboardFocus();
    return box->keyPressed (key);
}
