#include "shell/keys/ShortcutKeys.h"

ShortcutKeys::ShortcutKeys (juce::Component& keysOwner)
    : owner (keysOwner)
{
    owner.addComponentListener (this);
    listening.listenTo (owner.getTopLevelComponent());
}

ShortcutKeys::~ShortcutKeys()
{
    owner.removeComponentListener (this);
}

void ShortcutKeys::componentParentHierarchyChanged (juce::Component&)
{
    listening.listenTo (owner.getTopLevelComponent());
}

bool ShortcutKeys::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const auto command = Shortcuts::commandFor (key);

    if (! command.has_value() || outlets.run == nullptr || (outlets.canRun != nullptr && ! outlets.canRun()))
        return false;

    // As a press on a menu would take it: a field writes what was typed, once
    // its loss of the focus has been handled, before the command runs.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent(); focused != nullptr && owner.isParentOf (focused))
        focused->giveAwayKeyboardFocus();

    juce::MessageManager::callAsync ([keys = juce::WeakReference<ShortcutKeys> (this), run = *command]
    {
        // Something that came up meanwhile, such as a chooser, holds the window.
        if (keys != nullptr && keys->outlets.run != nullptr && (keys->outlets.canRun == nullptr || keys->outlets.canRun()))
            keys->outlets.run (run);
    });

    return true;
}
