/*
 * Builds the Device menu from one fixed table of texts and actions, and maps a chosen index back
 * to its action through the same table.
 */
#include "shell/transfer/DeviceMenu.h"

#include <iterator>

namespace
{
    struct Entry
    {
        const char* text;
        DeviceMenu::Action action;
    };

    using DeviceMenu::Action;

    const Entry entries[] =
    {
        { "Connect",                 Action::connect },
        { "Receive Global Settings", Action::receiveGlobal },
        { "Send Global Settings",    Action::sendGlobal },
        { "Receive Current Multi",   Action::receiveCurrentMulti },
        { "Send Current Multi",      Action::sendCurrentMulti },
        { "Receive All Multis",      Action::receiveAllMultis },
        { "Send All Multis",         Action::sendAllMultis },
    };

    constexpr int entryCount = static_cast<int> (std::size (entries));
}

std::vector<Dialogs::MenuItem> DeviceMenu::items (bool connected, bool playMode)
{
    // Connect is always first and enabled; the rest follow in table order only when connected,
    // disabled in Play Mode, so each shown index equals its table index.
    std::vector<Dialogs::MenuItem> shown { { entries[0].text, true } };

    if (connected)
        for (int i = 1; i < entryCount; ++i)
            shown.push_back ({ entries[i].text, ! playMode });

    return shown;
}

std::optional<DeviceMenu::Action> DeviceMenu::actionAt (int chosen, int itemCount)
{
    // A negative index means dismissed; checking against itemCount rejects an index past the menu
    // that was shown, so a one-item menu turns 3 into none.
    if (chosen < 0 || chosen >= itemCount || chosen >= entryCount)
        return std::nullopt;

    return entries[chosen].action;
}
