#include "shell/platform/ChooserNameFocus.h"

ChooserNameFocus::ChooserNameFocus()
{
    juce::Desktop::getInstance().addFocusChangeListener (this);

    // The box may already have the focus when it came up in front.
    moveToField (juce::Component::getCurrentlyFocusedComponent());
}

ChooserNameFocus::~ChooserNameFocus()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

namespace
{
    juce::FileBrowserComponent* browserIn (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* browser = dynamic_cast<juce::FileBrowserComponent*> (child))
                return browser;

            if (auto* inner = browserIn (*child))
                return inner;
        }

        return nullptr;
    }
}

juce::TextEditor* ChooserNameFocus::nameFieldOf (juce::FileChooserDialogBox& box)
{
    // The browser's one text field is the file name's; its folder box is a combo box.
    if (auto* browser = browserIn (box))
        for (auto* part : browser->getChildren())
            if (auto* field = dynamic_cast<juce::TextEditor*> (part))
                return field;

    return nullptr;
}

void ChooserNameFocus::globalFocusChanged (juce::Component* focused)
{
    moveToField (focused);
}

void ChooserNameFocus::moveToField (juce::Component* focused)
{
    // The box itself, not a part of it that the user chose.
    auto* box = dynamic_cast<juce::FileChooserDialogBox*> (focused);

    if (box == nullptr || box != juce::Component::getCurrentlyModalComponent())
        return;

    if (auto* field = nameFieldOf (*box); field != nullptr && field->isShowing())
    {
        field->grabKeyboardFocus();
        moved = true;
    }
}
