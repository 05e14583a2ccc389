#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "shell/platform/Dialogs.h"
#include "store/EditHistory.h"

#include <functional>

// Undo and redo of the user's edits, from the Edit menu and the keys; each
// shows where its step was made. Only while the settings may be edited.
// Message thread only.
class EditCommands
{
public:
    struct Outlets
    {
        // The settings may be edited now: Edit Mode, no transfer or mode change under way.
        std::function<bool()> canEdit;
        // Shows the multi, tab, zone and page where a step was made.
        std::function<void (const EditPlace& place)> showPlace;
    };

    // Both outlive the commands.
    EditCommands (EditHistory& history, Dialogs& dialogs);

    Outlets outlets;

    void undo();
    void redo();

    // The Edit menu, attached to its button.
    void openMenu (juce::Component& button);

private:
    bool editable() const;

    EditHistory& history;
    Dialogs& dialogs;

    JUCE_DECLARE_WEAK_REFERENCEABLE (EditCommands)
    JUCE_DECLARE_NON_COPYABLE (EditCommands)
};
