#pragma once

#include "shell/platform/Dialogs.h"
#include "store/EditHistory.h"

#include <optional>
#include <vector>

// The Edit menu: "Undo" and "Redo" with the name of the step each would take
// ("Undo Transposition"), plain and disabled when there is none, each with
// its shortcut beside it; both plain and disabled while the settings cannot
// be edited (Play Mode, a transfer or a mode change under way).
namespace EditMenu
{
    enum class Action { undo, redo };

    std::vector<Dialogs::MenuItem> items (const EditHistory& history, bool editable = true);

    // The action of the item chosen; none when the menu was dismissed.
    std::optional<Action> actionAt (int chosen);
}
