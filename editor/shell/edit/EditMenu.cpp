/*
 * Builds the two Edit menu items and maps a chosen index back to its action. The order of the
 * items here must match the cases in actionAt: undo at 0, redo at 1.
 */
#include "shell/edit/EditMenu.h"

#include "shell/keys/Shortcuts.h"

namespace
{
    Dialogs::MenuItem itemFor (const char* verb, bool possible, const juce::String& what, Shortcuts::Command command)
    {
        juce::String text (verb);

        // The step's name is added only to an enabled item, so a disabled item reads just "Undo"
        // even while the history names a step.
        if (possible && what.isNotEmpty())
            text << " " << what;

        return { text, possible, Shortcuts::textOf (command) };
    }
}

std::vector<Dialogs::MenuItem> EditMenu::items (const EditHistory& history, bool editable)
{
    return { itemFor ("Undo", editable && history.canUndo(), history.undoName(), Shortcuts::Command::undo),
             itemFor ("Redo", editable && history.canRedo(), history.redoName(), Shortcuts::Command::redo) };
}

std::optional<EditMenu::Action> EditMenu::actionAt (int chosen)
{
    switch (chosen)
    {
        case 0:  return Action::undo;
        case 1:  return Action::redo;
        // Any other index gives no action, including the one a dismissed menu returns.
        default: return std::nullopt;
    }
}
