/*
 * Runs undo and redo on the edit history only while the owner's canEdit outlet allows it, and
 * hands the step's place to showPlace. The Edit menu is built from the history when it opens. Its
 * choice comes back through whileAlive, bound to these commands.
 */
#include "shell/edit/EditCommands.h"

#include "shell/edit/EditMenu.h"
#include "shell/platform/WhileAlive.h"

EditCommands::EditCommands (EditHistory& editHistory, Dialogs& shownDialogs)
    : history (editHistory), dialogs (shownDialogs)
{
}

bool EditCommands::editable() const
{
    // An unset outlet counts as not editable, so nothing is undone before the owner sets it.
    return outlets.canEdit != nullptr && outlets.canEdit();
}

void EditCommands::undo()
{
    if (! editable())
        return;

    // When the step has no place, or showPlace is unset, the history changes but the view does not
    // move.
    if (const auto place = history.undo(); place && outlets.showPlace != nullptr)
        outlets.showPlace (*place);
}

void EditCommands::redo()
{
    if (! editable())
        return;

    if (const auto place = history.redo(); place && outlets.showPlace != nullptr)
        outlets.showPlace (*place);
}

void EditCommands::openMenu (juce::Component& button)
{
    dialogs.showItemMenu (EditMenu::items (history, editable()), button, whileAlive (*this, [] (EditCommands& commands, int chosen)
    {
        const auto action = EditMenu::actionAt (chosen);

        if (action == EditMenu::Action::undo)
            commands.undo();
        else if (action == EditMenu::Action::redo)
            commands.redo();
    }));
}
