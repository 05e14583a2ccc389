#pragma once

#include "shell/platform/Dialogs.h"

#include <optional>
#include <vector>

// The Device menu: "Connect" always, the six transfer items only while the
// keyboard is connected, enabled only in Edit Mode.
namespace DeviceMenu
{
    enum class Action { connect, receiveGlobal, sendGlobal, receiveCurrentMulti, sendCurrentMulti, receiveAllMultis, sendAllMultis };

    std::vector<Dialogs::MenuItem> items (bool connected, bool playMode);

    // The action of the item chosen from a menu of that many items; none when dismissed.
    std::optional<Action> actionAt (int chosen, int itemCount);
}
