// The shortcut keys of the real editor, pressed on the X server's keyboard
// as a user presses them, in the program as a user starts it: each does what
// its menu item does.
#include "ProgramByKeyboard.h"

#include "resources/EmbeddedResources.h"
#include "support/ScopedVariable.h"

namespace
{
    // Where the user's files go: HOME, where the choosers start, and a PATH
    // whose desktop opener writes down each document it is asked to open.
    struct Desk
    {
        ScratchFolder folder { "qz61-shortcut-desk" };

        Desk()
            : home ("HOME", folder.path().toRawUTF8()),
              path ("PATH", (bin().getFullPathName() + ":" + juce::SystemStats::getEnvironmentVariable ("PATH", {})).toRawUTF8())
        {
            bin().createDirectory();
            const auto opener = bin().getChildFile ("xdg-open");
            opener.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened().getFullPathName() + "'\n", false, false, "\n");
            opener.setExecutePermission (true);
        }

        juce::File bin() const      { return folder.file ("bin"); }
        juce::File opened() const   { return folder.file ("opened.txt"); }

        ScopedVariable home, path;
    };
}

class ShortcutKeysByKeyboard : public ProgramByKeyboard
{
protected:
    Desk desk;

    void ctrl (KeySym key)          { X11Input::pressChord (d, { XK_Control_L, key }); }
    void ctrlShift (KeySym key)     { X11Input::pressChord (d, { XK_Control_L, XK_Shift_L, key }); }

    // The editor started and clicked on an empty part of its left panel, so
    // that it holds the keyboard.
    void startAndFocus (Started& started)
    {
        ASSERT_NO_FATAL_FAILURE (start (started));
        ASSERT_NO_FATAL_FAILURE (focus (started.window));
    }

    // A click on the editor where nothing reacts to it: the window manager
    // does not always give the editor the keyboard again when a chooser
    // closes, and a user clicks the window then.
    void focus (Window window)
    {
        X11Input::clickAt (d, window, 60, 200);
        ASSERT_TRUE (pollUntil ([&] { return X11Windows::holdsFocus (d, window); }, reactionCeiling)) << "the editor has no keyboard";
    }

    // A chooser shown with the keyboard; 0 when none came up.
    Window chooserWithTheKeys (const char* title)
    {
        Window chooser = 0;
        pollUntil ([&]
        {
            chooser = X11Windows::findViewable (d, title);
            return chooser != 0 && X11Windows::holdsFocus (d, chooser);
        }, reactionCeiling);

        return chooser != 0 && X11Windows::holdsFocus (d, chooser) ? chooser : 0;
    }

    // The chooser's "Cancel", at its bottom right.
    void cancel (Window chooser, const char* title)
    {
        XWindowAttributes attributes {};
        ASSERT_TRUE (XGetWindowAttributes (d, chooser, &attributes));
        X11Input::clickAt (d, chooser, attributes.width - 136, attributes.height - 24);
        ASSERT_TRUE (pollUntil ([&] { return X11Windows::findViewable (d, title) == 0; }, reactionCeiling)) << title << " stayed";
    }

    // The Global Settings page's Transposition box.
    std::vector<char> transposition (Window window)     { return pixelsOf (d, window, 352, 90, 170, 20); }
};

TEST_F (ShortcutKeysByKeyboard, LoadSaveAndSaveAsKeysOpenTheirChoosers)
{
    Started started ("qz61-shortcut-choosers");
    ASSERT_NO_FATAL_FAILURE (startAndFocus (started));

    ctrl (XK_o);
    const auto load = chooserWithTheKeys ("Load File");
    ASSERT_NE (load, 0u) << "Ctrl+O opened no chooser";
    X11Input::pressKey (d, XK_Escape);
    ASSERT_TRUE (pollUntil ([&] { return X11Windows::findViewable (d, "Load File") == 0; }, reactionCeiling));
    ASSERT_NO_FATAL_FAILURE (focus (started.window));

    ctrl (XK_s);
    const auto save = chooserWithTheKeys ("Save File");
    ASSERT_NE (save, 0u) << "Ctrl+S opened no chooser";
    ASSERT_NO_FATAL_FAILURE (cancel (save, "Save File"));
    ASSERT_NO_FATAL_FAILURE (focus (started.window));

    ctrlShift (XK_s);
    const auto saveAs = chooserWithTheKeys ("Save File");
    ASSERT_NE (saveAs, 0u) << "Ctrl+Shift+S opened no chooser";
    ASSERT_NO_FATAL_FAILURE (cancel (saveAs, "Save File"));

    EXPECT_EQ (started.editor.waitForExit (0ms), -1);
}

TEST_F (ShortcutKeysByKeyboard, ExitKeyQuitsAtOnceWithNothingEdited)
{
    Started started ("qz61-shortcut-quit");
    ASSERT_NO_FATAL_FAILURE (startAndFocus (started));

    ctrl (XK_q);
    EXPECT_EQ (started.editor.waitForExit (30s), 0) << "-1: still running after Ctrl+Q";
    EXPECT_FALSE (started.workingCopy().exists());
}

TEST_F (ShortcutKeysByKeyboard, ExitKeyAfterAnEditAsksTheExitPrompt)
{
    Started started ("qz61-shortcut-exit-prompt");
    ASSERT_NO_FATAL_FAILURE (startAndFocus (started));
    ASSERT_NO_FATAL_FAILURE (editTransposition (started.window));
    restThePointer (started.window);

    ctrl (XK_q);
    ASSERT_TRUE (boxTakesTheKeys ("Info")) << "Ctrl+Q after an edit showed no exit prompt";
    EXPECT_EQ (started.editor.waitForExit (0ms), -1);

    // Cancel: the edit kept in the working copy, and the editor ends.
    X11Input::pressKey (d, XK_Escape);
    ASSERT_EQ (started.editor.waitForExit (30s), 0) << "-1: still running after Escape on the exit prompt";
    EXPECT_TRUE (started.workingCopy().existsAsFile());
}

TEST_F (ShortcutKeysByKeyboard, HelpKeyOpensTheManualAsViewHelpDoes)
{
    Started started ("qz61-shortcut-help");
    ASSERT_NO_FATAL_FAILURE (startAndFocus (started));
    const auto manual = started.folder.file ("qz61/Varnholt_QZ61Editor_Owner's Manual.pdf");
    const auto openedLines = [&] { return juce::StringArray::fromLines (desk.opened().loadFileAsString().trimEnd()); };

    X11Input::pressKey (d, XK_F1);
    ASSERT_TRUE (pollUntil ([&] { return desk.opened().existsAsFile() && openedLines().size() == 1; }, reactionCeiling))
        << "F1 opened nothing";
    EXPECT_EQ (openedLines()[0], manual.getFullPathName());

    // Help > View help, the menu's first item, opens the same.
    X11Input::clickAt (d, started.window, 365, 29);
    ASSERT_TRUE (pollUntil ([&] { return X11Windows::findViewable (d, "menu") != 0; }, reactionCeiling)) << "the Help menu did not open";
    X11Input::pressKey (d, XK_Down);
    X11Input::pressKey (d, XK_Return);
    ASSERT_TRUE (pollUntil ([&] { return openedLines().size() == 2; }, reactionCeiling)) << "View help opened nothing";
    EXPECT_EQ (openedLines()[1], openedLines()[0]);
}

TEST_F (ShortcutKeysByKeyboard, UndoAndRedoKeysTakeBackAndMakeAgainAChoice)
{
    Started started ("qz61-shortcut-undo");
    ASSERT_NO_FATAL_FAILURE (startAndFocus (started));
    const auto window = started.window;

    const auto before = transposition (window);
    ASSERT_NO_FATAL_FAILURE (editTransposition (window));
    const auto after = transposition (window);
    restThePointer (window);

    ctrl (XK_z);
    EXPECT_TRUE (pollUntil ([&] { return transposition (window) == before; }, reactionCeiling)) << "Ctrl+Z";

    ctrlShift (XK_z);
    EXPECT_TRUE (pollUntil ([&] { return transposition (window) == after; }, reactionCeiling)) << "Ctrl+Shift+Z";

    ctrl (XK_z);
    EXPECT_TRUE (pollUntil ([&] { return transposition (window) == before; }, reactionCeiling)) << "Ctrl+Z again";

    ctrl (XK_y);
    EXPECT_TRUE (pollUntil ([&] { return transposition (window) == after; }, reactionCeiling)) << "Ctrl+Y";

    // Taken back to the start: nothing edited, Ctrl+Q asks nothing.
    ctrl (XK_z);
    ASSERT_TRUE (pollUntil ([&] { return transposition (window) == before; }, reactionCeiling));
    ctrl (XK_q);
    EXPECT_EQ (started.editor.waitForExit (30s), 0) << "-1: still running after Ctrl+Q with every edit taken back";

    // The working copy followed the edits and back: the factory settings, nothing to offer.
    juce::MemoryBlock kept;
    if (started.workingCopy().loadFileAsData (kept))
    {
        EXPECT_EQ (kept, juce::MemoryBlock (BinaryData::Global_Multi_bin, static_cast<size_t> (BinaryData::Global_Multi_binSize)));
    }
    EXPECT_FALSE (started.unsavedMarker().exists());
}
