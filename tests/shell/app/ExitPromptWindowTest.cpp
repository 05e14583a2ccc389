// The real editor answered with the keyboard, as a user starts and answers
// it: the program is a child process, driven through the X server's own
// pointer and keyboard, under a window manager where one is installed. While
// the program works, nothing from the test wakes it: each wait only looks.
#include "ProgramByKeyboard.h"

#include "resources/EmbeddedResources.h"

#include <sys/stat.h>

class EditorByKeyboard : public ProgramByKeyboard
{
protected:
    // Edits a value, opens File > Exit and answers the prompt with Escape.
    void exitWithEscape()
    {
        Started started ("qz61-exit-prompt");
        ASSERT_NO_FATAL_FAILURE (start (started));
        const auto window = started.window;

        ASSERT_NO_FATAL_FAILURE (editTransposition (window));
        ASSERT_NO_FATAL_FAILURE (chooseExit (window));

        ASSERT_TRUE (boxTakesTheKeys ("Info")) << "the exit prompt did not show with the keyboard";
        // The working copy has followed the edit already, marked as unsaved.
        EXPECT_TRUE (pollUntil ([&] { return started.workingCopy().existsAsFile() && started.unsavedMarker().existsAsFile(); },
                                reactionCeiling));

        restThePointer (window);
        X11Input::pressKey (d, XK_Escape);

        ASSERT_EQ (started.editor.waitForExit (30s), 0) << "-1: still running after Escape on the exit prompt";

        // As Cancel: nothing saved through a chooser, the edit kept in the working copy.
        EXPECT_TRUE (started.workingCopy().existsAsFile());
    }
};

// A user who meets a frozen prompt once kills the program and loses the edit.
TEST_F (EditorByKeyboard, EveryExitAnsweredWithEscapeEndsTheProgramAndKeepsTheEdit)
{
    for (int round = 1; round <= QZ61_EXIT_ROUNDS; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        ASSERT_NO_FATAL_FAILURE (exitWithEscape());
    }
}

// "Device is not ready." (Play Mode without a keyboard) closes on Return
// and on Escape.
TEST_F (EditorByKeyboard, ReturnAndEscapeCloseAMessageBox)
{
    Started started ("qz61-message-box");
    ASSERT_NO_FATAL_FAILURE (start (started));
    const auto window = started.window;

    const auto boxArea = [&] { return messageBoxArea (window); };
    const auto withoutBox = boxArea();

    for (const KeySym key : { KeySym (XK_Return), KeySym (XK_Escape) })
    {
        SCOPED_TRACE (key == XK_Return ? "Return" : "Escape");

        X11Input::clickAt (d, window, 571, 30);
        ASSERT_TRUE (pollUntil ([&] { return boxArea() != withoutBox; }, reactionCeiling)) << "the box did not show";

        restThePointer (window);
        X11Input::pressKey (d, key);
        EXPECT_TRUE (pollUntil ([&] { return boxArea() == withoutBox; }, reactionCeiling)) << "the box did not close";
    }
}

// Edits that the working copy cannot take (here a write-protected one, which
// even the superuser's editor leaves alone): the user is told soon after the
// edit, and neither the desktop's close nor the exit prompt ends the program
// until the user lets them go.
TEST_F (EditorByKeyboard, EditsThatCannotBeKeptHoldTheExitUntilTheUserLetsThemGo)
{
    ScratchFolder folder ("qz61-unkept");
    const auto copy = folder.file ("qz61/Temp_Config");
    ASSERT_TRUE (copy.getParentDirectory().createDirectory());
    ASSERT_TRUE (copy.replaceWithData (BinaryData::Global_Multi_bin, static_cast<size_t> (BinaryData::Global_Multi_binSize)));
    ASSERT_EQ (::chmod (copy.getFullPathName().toRawUTF8(), 0444), 0);
    const DataHome dataHome (folder.folder());
    ChildProgram editor (QZ61_EDITOR_PATH, folder.file ("editor-errors.txt").getFullPathName().toStdString());
    ASSERT_TRUE (editor.started());
    const auto window = X11Windows::waitForViewable (d, "Varnholt QZ61 Editor", X11Windows::programStartCeiling);
    ASSERT_NE (window, 0u) << "the editor's window did not appear; exit status (-1: still running) "
                           << editor.waitForExit (std::chrono::milliseconds (0)) << "; its errors: "
                           << folder.file ("editor-errors.txt").loadFileAsString();
    ASSERT_TRUE (pollUntil ([&] { return painted (d, window, 640, 340); }, reactionCeiling));
    const auto withoutBox = messageBoxArea (window);

    ASSERT_NO_FATAL_FAILURE (editTransposition (window));

    // Told soon after the edit that the working copy cannot take it; Return closes the box.
    ASSERT_TRUE (pollUntil ([&] { return messageBoxArea (window) != withoutBox; }, reactionCeiling))
        << "no word that the edit cannot be kept";
    restThePointer (window);
    X11Input::pressKey (d, XK_Return);
    ASSERT_TRUE (pollUntil ([&] { return messageBoxArea (window) == withoutBox; }, reactionCeiling)) << "the box did not close";

    // The desktop's close: the exit prompt, as the close button's; its
    // Cancel, the question, and Escape (Stay) keeps the program.
    closeFromTheDesktop (d, window);
    ASSERT_TRUE (boxTakesTheKeys ("Info")) << "no exit prompt with the keyboard after the desktop's close";
    restThePointer (window);
    X11Input::pressKey (d, XK_Escape);
    ASSERT_TRUE (boxTakesTheKeys ("Warning")) << "no question with the keyboard after Cancel on the exit prompt";
    EXPECT_EQ (editor.waitForExit (0ms), -1) << "the program ended with the edits unkept";
    X11Input::pressKey (d, XK_Escape);
    ASSERT_TRUE (pollUntil ([&] { return X11Windows::findViewable (d, "Warning") == 0; }, reactionCeiling)) << "Stay did not close the question";
    EXPECT_EQ (editor.waitForExit (1s), -1) << "the program ended after Stay";

    // The exit prompt's Cancel: the question again; Q (Quit Anyway) ends it.
    restThePointer (window);
    ASSERT_NO_FATAL_FAILURE (chooseExit (window));
    ASSERT_TRUE (boxTakesTheKeys ("Info")) << "the exit prompt did not show with the keyboard";
    restThePointer (window);
    X11Input::pressKey (d, XK_Escape);
    ASSERT_TRUE (boxTakesTheKeys ("Warning")) << "no question with the keyboard after Cancel on the exit prompt";
    EXPECT_EQ (editor.waitForExit (0ms), -1);
    X11Input::pressKey (d, XK_q);
    EXPECT_EQ (editor.waitForExit (30s), 0) << "-1: still running after Quit Anyway";

    // The user's file as it was.
    juce::MemoryBlock kept;
    copy.loadFileAsData (kept);
    EXPECT_EQ (kept, juce::MemoryBlock (BinaryData::Global_Multi_bin, static_cast<size_t> (BinaryData::Global_Multi_binSize)));
}
