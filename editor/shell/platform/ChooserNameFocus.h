#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Gives the framework's save chooser's file-name field the keyboard focus
// whenever the box itself takes it (when it comes up, and again when its
// window is focused), so that a name can be typed at once: the box would keep
// the keys. A part of the box the user clicks keeps the focus. Looks for the
// box that is modal while it lives; a native dialog it leaves alone. Message
// thread only.
class ChooserNameFocus : private juce::FocusChangeListener
{
public:
    ChooserNameFocus();
    ~ChooserNameFocus() override;

    // The field the box shows its file name in, or nullptr.
    static juce::TextEditor* nameFieldOf (juce::FileChooserDialogBox& box);

    // True once the field has been given the focus.
    bool hasMovedFocus() const noexcept   { return moved; }

private:
    void globalFocusChanged (juce::Component* focused) override;
    void moveToField (juce::Component* focused);

    bool moved = false;

    JUCE_DECLARE_NON_COPYABLE (ChooserNameFocus)
};
