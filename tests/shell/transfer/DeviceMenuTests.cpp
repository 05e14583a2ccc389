/*
 * Checks the Device menu's item list and how it turns into actions. Connected or not decides which
 * items appear, and Play Mode decides which are enabled. The framework popup built from the same
 * items must keep that enabled state and number its items from 1. actionAt maps a row index,
 * within a given item count, to an action or to nothing.
 */
#include <gtest/gtest.h>

#include "shell/transfer/DeviceMenu.h"
#include "shell/platform/FrameworkDialogs.h"

TEST (DeviceMenu, ConnectAlwaysTheTransfersWhileConnectedEnabledInEditMode)
{
    // Flattens the items into one string joined by "|", with each disabled item in brackets, so a
    // single comparison covers texts, order and enabled state at once.
    const auto shown = [] (bool connected, bool playMode)
    {
        juce::StringArray texts;

        for (const auto& item : DeviceMenu::items (connected, playMode))
            texts.add (item.enabled ? item.text : "[" + item.text + "]");

        return texts.joinIntoString ("|");
    };

    // Unconnected, only Connect is offered, in Edit Mode and in Play Mode alike.
    EXPECT_EQ (shown (false, false), "Connect");
    EXPECT_EQ (shown (false, true), "Connect");
    EXPECT_EQ (shown (true, false), "Connect|Receive Global Settings|Send Global Settings|Receive Current Multi|"
                                    "Send Current Multi|Receive All Multis|Send All Multis");
    // In Play Mode the six transfers are still listed but bracketed as disabled, while Connect
    // stays enabled.
    EXPECT_EQ (shown (true, true), "Connect|[Receive Global Settings]|[Send Global Settings]|[Receive Current Multi]|"
                                   "[Send Current Multi]|[Receive All Multis]|[Send All Multis]");
}

TEST (DeviceMenu, TheFrameworksMenuKeepsTheDisabledItemsDisabled)
{
    // Built from the connected Play Mode items, so six of the seven must come out disabled.
    const auto menu = FrameworkDialogs::menuFor (DeviceMenu::items (true, true));
    juce::StringArray shown;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // Each entry reads "id text" or "id [text]", with " ticked" added when ticked, so a stray
        // tick would also fail the comparison.
        shown.add (juce::String (item.itemID) + (item.isEnabled ? " " : " [") + item.text + (item.isEnabled ? "" : "]")
                   + (item.isTicked ? " ticked" : ""));
    }

    EXPECT_EQ (shown.joinIntoString ("|"), "1 Connect|2 [Receive Global Settings]|3 [Send Global Settings]|4 [Receive Current Multi]|"
                                           "5 [Send Current Multi]|6 [Receive All Multis]|7 [Send All Multis]");
}

TEST (DeviceMenu, EachItemHasItsAction)
{
    using A = DeviceMenu::Action;
    const A actions[] = { A::connect, A::receiveGlobal, A::sendGlobal, A::receiveCurrentMulti,
                          A::sendCurrentMulti, A::receiveAllMultis, A::sendAllMultis };

    // With 7 items, indices 0 to 6 map in order onto the actions listed above.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (DeviceMenu::actionAt (i, 7), actions[i]) << i;

    EXPECT_EQ (DeviceMenu::actionAt (-1, 7), std::nullopt);
    // An index below zero, or at or past the given count, gives no action: 1 of a count of 1 and 7
    // of 7 both fail.
    EXPECT_EQ (DeviceMenu::actionAt (1, 1), std::nullopt);
    EXPECT_EQ (DeviceMenu::actionAt (7, 7), std::nullopt);
}
