// The drop-down lists of the real editor with the X server's keyboard: an
// open list lets the user out with Escape, choosing nothing.
#include "ProgramByKeyboard.h"

class ListKeysByKeyboard : public ProgramByKeyboard {};

TEST_F (ListKeysByKeyboard, EscapeClosesAnOpenListWithoutAChoice)
{
    Started started ("qz61-list-keys");
    ASSERT_NO_FATAL_FAILURE (start (started));

    // Global Settings' Transposition, and the area its list opens over.
    const auto transposition = [&] { return pixelsOf (d, started.window, 352, 90, 170, 20); };
    const auto listArea = [&] { return pixelsOf (d, started.window, 350, 115, 190, 200); };
    const auto shownTransposition = transposition();
    const auto closedList = listArea();

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        X11Input::clickAt (d, started.window, 450, 100);
        ASSERT_TRUE (pollUntil ([&] { return listArea() != closedList; }, reactionCeiling)) << "the list did not open";

        // Scrolled with the wheel, as a user looks down the list first.
        X11Input::movePointerTo (d, started.window, 450, 200);
        XTestFakeButtonEvent (d, 5, True, CurrentTime);
        XTestFakeButtonEvent (d, 5, False, CurrentTime);
        XSync (d, False);

        X11Input::pressKey (d, XK_Escape);
        ASSERT_TRUE (X11Input::waitForReaction (d, started.window, [&] { return listArea() == closedList; }, reactionCeiling))
            << "Escape left the list open";
        EXPECT_EQ (transposition(), shownTransposition) << "Escape changed the choice";
    }

    // Nothing was edited: the exit asks nothing and ends the editor.
    ASSERT_NO_FATAL_FAILURE (chooseExit (started.window));
    EXPECT_EQ (started.editor.waitForExit (std::chrono::seconds (reactionCeiling)), 0);
}
