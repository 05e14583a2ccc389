#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "shell/keys/Shortcuts.h"
#include "shell/platform/WindowKeyListening.h"

#include <functional>

// The shortcut keys of the owner's window. It listens on the window that
// holds the owner (its top-level component, followed as the owner is placed),
// where every key arrives that no focused component used, also while nothing
// has the focus. A shortcut runs its command as its menu item would: the
// focus leaves the focused field first, and the command runs once that has
// been handled, so what was typed there is written. Message thread only.
class ShortcutKeys : public juce::KeyListener,
                     private juce::ComponentListener
{
public:
    struct Outlets
    {
        // Whether a command may run now, as when its menu can be reached.
        std::function<bool()> canRun;
        std::function<void (Shortcuts::Command command)> run;
    };

    explicit ShortcutKeys (juce::Component& owner);
    ~ShortcutKeys() override;

    // True when the key was a shortcut and its command is on its way.
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;

    Outlets outlets;

private:
    void componentParentHierarchyChanged (juce::Component& component) override;

    juce::Component& owner;
    WindowKeyListening listening { *this };

    JUCE_DECLARE_WEAK_REFERENCEABLE (ShortcutKeys)
    JUCE_DECLARE_NON_COPYABLE (ShortcutKeys)
};
