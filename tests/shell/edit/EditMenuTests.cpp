// The Edit menu's items from the history, and the shortcut texts the
// framework's menu shows beside the items.
#include <gtest/gtest.h>

#include "shell/edit/EditMenu.h"
#include "shell/platform/FrameworkDialogs.h"

#include <memory>

namespace
{
    // Each item as "text (shortcut)", a disabled one in brackets.
    juce::String shown (const std::vector<Dialogs::MenuItem>& items)
    {
        // The item texts are joined with "|", so a whole menu compares as one string, such as
        // "[Undo] (Ctrl+Z)|[Redo] (Ctrl+Shift+Z)" for an empty history.
        juce::StringArray texts;

        for (const auto& item : items)
            texts.add ((item.enabled ? item.text : "[" + item.text + "]") + " (" + item.shortcut + ")");

        return texts.joinIntoString ("|");
    }

    // The image is declared before the history, so it is built first and the history gets a
    // reference to an image already in place.
    struct History
    {
        std::unique_ptr<SettingsImage> image = std::make_unique<SettingsImage>();
        EditHistory edits { *image };

        // The byte these tests write: byte 30 of zone 1 of multi 20. byte() + 1 is its neighbour,
        // a second place for a second step.
        uint8_t* byte() { return image->bank.multis[20].zones[1].bytes + 30; }
    };
}

TEST (EditMenu, NothingToTakeBackShowsPlainDisabledItems)
{
    History history;
    EXPECT_EQ (shown (EditMenu::items (history.edits)), "[Undo] (Ctrl+Z)|[Redo] (Ctrl+Shift+Z)");
}

TEST (EditMenu, TheItemsNameTheStepsTheyWouldTake)
{
    History history;
    // With Step::ends each write is a whole step, so the two writes below are undone one at a
    // time.
    writeByte (&history.edits, history.byte(), 5, "Transposition", ImageWriter::Step::ends);
    EXPECT_EQ (shown (EditMenu::items (history.edits)), "Undo Transposition (Ctrl+Z)|[Redo] (Ctrl+Shift+Z)");

    writeByte (&history.edits, history.byte() + 1, 7, "Channel", ImageWriter::Step::ends);
    EXPECT_EQ (shown (EditMenu::items (history.edits)), "Undo Channel (Ctrl+Z)|[Redo] (Ctrl+Shift+Z)");

    history.edits.undo();
    // One undo moves the Channel step to the redo side while Transposition is still there to undo.
    EXPECT_EQ (shown (EditMenu::items (history.edits)), "Undo Transposition (Ctrl+Z)|Redo Channel (Ctrl+Shift+Z)");

    history.edits.undo();
    EXPECT_EQ (shown (EditMenu::items (history.edits)), "[Undo] (Ctrl+Z)|Redo Transposition (Ctrl+Shift+Z)");
}

TEST (EditMenu, WhileNothingMayBeEditedBothItemsArePlainAndDisabled)
{
    History history;
    writeByte (&history.edits, history.byte(), 5, "Transposition", ImageWriter::Step::ends);
    writeByte (&history.edits, history.byte() + 1, 7, "Channel", ImageWriter::Step::ends);
    history.edits.undo();

    // With false both items are plain and disabled although there is a step each way; with true
    // the same history names both steps.
    EXPECT_EQ (shown (EditMenu::items (history.edits, false)), "[Undo] (Ctrl+Z)|[Redo] (Ctrl+Shift+Z)");
    EXPECT_EQ (shown (EditMenu::items (history.edits, true)), "Undo Transposition (Ctrl+Z)|Redo Channel (Ctrl+Shift+Z)");
}

TEST (EditMenu, TheChosenItemsAction)
{
    EXPECT_EQ (EditMenu::actionAt (0), EditMenu::Action::undo);
    EXPECT_EQ (EditMenu::actionAt (1), EditMenu::Action::redo);
    // Positions outside 0 and 1 give no action at all.
    EXPECT_FALSE (EditMenu::actionAt (-1).has_value());
    EXPECT_FALSE (EditMenu::actionAt (2).has_value());
}

TEST (EditMenu, TheFrameworksMenuShowsTheShortcutsBesideTheItems)
{
    History history;
    writeByte (&history.edits, history.byte(), 5, "Transposition", ImageWriter::Step::ends);

    // The framework menu numbers its items from 1, where actionAt counts from 0.
    const auto menu = FrameworkDialogs::menuFor (EditMenu::items (history.edits));
    juce::StringArray texts;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // Each item as "id text shortcut", a disabled text in brackets, so that the IDs, the
        // enabled state and the shortcut descriptions are all checked after the conversion.
        texts.add (juce::String (item.itemID) + (item.isEnabled ? " " : " [") + item.text + (item.isEnabled ? "" : "]")
                   + " " + item.shortcutKeyDescription);
    }

    EXPECT_EQ (texts.joinIntoString ("|"), "1 Undo Transposition Ctrl+Z|2 [Redo] Ctrl+Shift+Z");
}
