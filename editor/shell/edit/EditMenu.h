#pragma once

#include "shell/platform/Dialogs.h"
#include "store/EditHistory.h"

#include <optional>
#include <vector>

// The Edit menu: "Undo" and "Redo" with the name of the step each would take
// ("Undo Transposition"), plain and disabled when there is none, each with
// its shortcut beside it.
namespace EditMenu
{
    enum class Action { undo, redo };

    std::vector<Dialogs::MenuItem> items (const EditHistory& history);

    // The action of the item chosen; none when the menu was dismissed.
    std::optional<Action> actionAt (int chosen);
}
