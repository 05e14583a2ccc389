// Edit Mode and Play Mode against the simulated keyboard: the confirmation,
// the settings sent before Play Mode, the wait box, the mode commands, the
// keyboard's multi adopted, and quitting while a change runs.
#include "KeyboardShell.h"

#include "store/SettingsFiles.h"
#include "support/SurfaceControls.h"

using namespace KeyboardTesting;
using namespace ShellTesting;
using namespace SurfaceControls;

namespace
{
    // The texts the shell's box recorder keeps, each written as kind, colon, message; the tests
    // compare whole recorded lists against them, so any change to the shell's wording must be made
    // here too.
    const char* const waitBox = "Wait:Changing mode now, please wait......";
    const char* const notReady = "Warning:Device is not ready.";
    const char* const busyWarning = "Warning:Device is busy, please restart it and try again.";

    // Sends a mouse down and then a mouse up at 5,5 in the button's own coordinates, so the click
    // falls inside its bounds and the button sees a full press and release.
    void press (CustomImageButton& button)
    {
        button.mouseDown (SyntheticMouse::at (button, { 5.0f, 5.0f }));
        button.mouseUp (SyntheticMouse::at (button, { 5.0f, 5.0f }));
    }

    // The keyboard's answer to "EDIT" naming its multi with these three characters.
    MidiBytes editAnswer (const char* digits)
    {
        // The three characters are put into the answer as they are, with no check, so a test can
        // hand over digits outside the bank, a sign or leading spaces.
        return { 0xF0, 0x7E, 0x00, 0x07, 0x03, 0x10, 'E', 'D', 'I', 'T',
                 (uint8_t) digits[0], (uint8_t) digits[1], (uint8_t) digits[2], 0xF7 };
    }

    // Adds to KeyboardShell a mark in the keyboard's log, a helper that drives one whole mode
    // change to its end, and one check of every control that depends on the mode.
    class ModeChanges : public KeyboardShell
    {
    protected:
        // Size of the keyboard's log at the last markHeard; while it stays 0, heardSince returns
        // the whole log.
        size_t heardBefore = 0;

        // What the keyboard heard since the last mark.
        void markHeard()                            { heardBefore = keyboard->log().size(); }

        // Copies the log and returns what follows the mark; std::min keeps the start inside the
        // log, so a log shorter than the mark gives an empty list and not an iterator past its
        // end.
        std::vector<std::string> heardSince() const
        {
            const auto log = keyboard->log();
            return { log.begin() + (std::ptrdiff_t) std::min (heardBefore, log.size()), log.end() };
        }

        // The count of closing ends is read before the press, and the wait lasts until closing is
        // allowed again after that count, which is the change's end. The posted messages are then
        // delivered so the UI updates queued at that end are applied before any check. An answer
        // is queued only for the Play Mode button, because only Play Mode asks for confirmation.
        void changeMode (CustomImageButton& button, bool answer = true)
        {
            const int before = closing.endsSeen();

            if (&button == &playModeButton (*main))
                dialogs->answer (answer);

            press (button);
            ASSERT_TRUE (waitForClosingAllowedAgain (before));
            ASSERT_TRUE (deliverPostedMessages());
        }

        // After the switch, the recorded boxes and close reports are cleared, so later
        // expectations see only what the next step causes.
        void enterPlayMode()
        {
            changeMode (playModeButton (*main));
            ASSERT_TRUE (ShellTesting::playModeShown (*main));
            boxes->shown.clear();
            closeAllowedCalls.clear();
        }

        // In Edit Mode the Play button is dimmed and knob 4, fader 4 and the volume fader are
        // locked; in Play Mode the Edit button is dimmed and those controls are free.
        void expectMode (bool play)
        {
            EXPECT_EQ (ShellTesting::playPanelOf (*main).isVisible(), play);
            EXPECT_EQ (ShellTesting::editPanelOf (*main).isVisible(), ! play);
            EXPECT_EQ (playModeButton (*main).dimText, ! play);
            EXPECT_EQ (editModeButton (*main).dimText, play);
            EXPECT_EQ (knob (*main, 4).getKnob().locked, ! play);
            EXPECT_EQ (fader (*main, 4).isLocked(), ! play);
            EXPECT_EQ (volumeFader (*main).isLocked(), ! play);
            // No change runs: no wait box, and the window may close.
            EXPECT_EQ (ShellTesting::waitBoxOf (*main), nullptr);
            EXPECT_TRUE (closing.isAllowed());
        }
    };
}

// The keyboard's multi is set before connecting, so the shell can only learn 5 from the keyboard's
// answer to the connection's "edit".
TEST_F (ModeChanges, TheConnectionBringsEditModeAndTheKeyboardsMulti)
{
    keyboard->setCurrentMulti (5);
    startConnected();

    EXPECT_EQ (keyboard->log(), std::vector<std::string> { "edit" });
    EXPECT_EQ (ShellTesting::currentMultiOf (*main), 5);
    // The shell's own multi is 5 already; the two panels take it only through posted messages,
    // hence this delivery before they are checked.
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (ShellTesting::editPanelOf (*main).getCurrentMulti(), 5);
    EXPECT_EQ (ShellTesting::playPanelOf (*main).getCurrentMulti(), 5);
    expectMode (false);
    EXPECT_TRUE (ShellTesting::noBoxShown (*main));
}

TEST_F (ModeChanges, PlayModeAfterOkSendsTheGlobalBlockTheMultiThenPlay)
{
    startConnected();
    ShellTesting::makeMultiCurrent (*main, 20);
    edit (+1, 20, 40);
    markHeard();

    changeMode (playModeButton (*main));

    ASSERT_FALSE (dialogs->asked.empty());
    const auto& asked = dialogs->asked.back();
    EXPECT_EQ (asked.kind, "prompt");
    EXPECT_EQ (asked.title, "Warning");
    EXPECT_EQ (asked.detail, "Would you like to apply the edited Multi and Global settings to the QZ61?");
    EXPECT_EQ (asked.icon, Dialogs::Icon::warning);

    // The global block, then the multi, then the mode command.
    const auto heard = heardSince();
    // There are two "req" entries, matching the two blocks the keyboard stored, the global one and
    // multi 20; "play" must come last so the mode command follows both blocks.
    EXPECT_EQ (countOf (heard, "req"), 2);
    EXPECT_EQ (countOf (heard, "play"), 1);
    EXPECT_EQ (heard.back(), "play");
    EXPECT_EQ (keyboard->global(), globalOf (ShellTesting::currentImageOf (*main)));
    EXPECT_EQ (keyboard->multi (20), bytesOf (ShellTesting::currentImageOf (*main).bank.multis[20]));
    EXPECT_EQ (keyboard->blocksStored(), 2);

    // The transfer's own message gives way to the wait box; no global message.
    EXPECT_EQ (boxes->shown, juce::StringArray ({ "Info:Send multi data completed.", waitBox }));
    EXPECT_TRUE (ShellTesting::noBoxShown (*main));
    expectMode (true);
    EXPECT_EQ (ShellTesting::playPanelOf (*main).getCurrentMulti(), 20);

    // Closing the window was refused from the start to the end.
    ASSERT_FALSE (closeAllowedCalls.empty());
    EXPECT_FALSE (closeAllowedCalls.front());
    EXPECT_TRUE (closeAllowedCalls.back());
    EXPECT_EQ (std::count (closeAllowedCalls.begin(), closeAllowedCalls.end(), true), 1);
}

TEST_F (ModeChanges, CancelInTheConfirmationChangesNothing)
{
    startConnected();
    // Control 25 is selected before the cancel; it must still be selected afterwards, so a refused
    // change resets nothing on the surface.
    surfaceOf (*main).controlPressed (25, 127);    // switch 4 selected
    markHeard();

    changeMode (playModeButton (*main), false);
    // Gives late work a chance to run before the test checks that nothing was sent.
    pumpMessages (50);

    EXPECT_TRUE (heardSince().empty());
    EXPECT_TRUE (boxes->shown.isEmpty());
    EXPECT_TRUE (ShellTesting::noBoxShown (*main));
    EXPECT_EQ (surfaceOf (*main).getSelectedControl(), 25);
    expectMode (false);
}

TEST_F (ModeChanges, EditModeSendsEditAndAdoptsTheKeyboardsMulti)
{
    startConnected();
    ShellTesting::makeMultiCurrent (*main, 20);
    enterPlayMode();
    knob (*main, 2).setValue (80.0);
    fader (*main, 6).setValue (30.0);
    // The keyboard moves to multi 37 while the shell holds 20, so only the "edit" exchange can
    // tell the shell about 37.
    keyboard->setCurrentMulti (37);
    markHeard();

    changeMode (editModeButton (*main));

    EXPECT_EQ (heardSince(), std::vector<std::string> { "edit" });
    EXPECT_EQ (ShellTesting::currentMultiOf (*main), 37);
    EXPECT_EQ (ShellTesting::editPanelOf (*main).getCurrentMulti(), 37);
    EXPECT_EQ (ShellTesting::playPanelOf (*main).getCurrentMulti(), 37);
    // The selector's label counts from one: multi index 37 reads "38:".
    EXPECT_EQ (ShellTesting::editPanelOf (*main).getMultiSelector().getText().upToFirstOccurrenceOf (":", false, false), "38");
    EXPECT_EQ (boxes->shown, juce::StringArray (waitBox));
    expectMode (false);

    // The surface stands at 0.
    EXPECT_EQ (knob (*main, 2).getValue(), 0.0);
    EXPECT_EQ (fader (*main, 6).getValue(), 0.0);
    EXPECT_EQ (knobBox (*main, 2).getText(), "0");
}

// The shell starts with no keyboard connected. Play Mode is refused before the prompt and before
// any close report, so no change starts at all.
TEST_F (ModeChanges, PlayModeWithoutTheKeyboardIsRefused)
{
    startShell();
    press (playModeButton (*main));
    ASSERT_TRUE (deliverPostedMessages());

    EXPECT_EQ (boxes->shown, juce::StringArray (notReady));
    EXPECT_TRUE (dialogs->asked.empty());
    EXPECT_TRUE (closeAllowedCalls.empty()) << "a change started";
    expectMode (false);
}

// The button of the mode already shown does nothing. No answer is queued for the Play press, so a
// prompt would find none.
TEST_F (ModeChanges, EachModeButtonActsOnlyInTheOtherMode)
{
    startConnected();
    markHeard();
    press (editModeButton (*main));
    pumpMessages (50);
    EXPECT_TRUE (closeAllowedCalls.empty()) << "a change started";

    enterPlayMode();
    markHeard();
    press (playModeButton (*main));     // no prompt is expected
    pumpMessages (50);
    EXPECT_TRUE (closeAllowedCalls.empty()) << "a change started";
    EXPECT_TRUE (heardSince().empty());
    expectMode (true);
}

// Each case pairs the keyboard's three characters with the multi expected afterwards. "012" gives
// 12, "127" gives 127 and "  7" gives 7. "128", "200" and "-05" keep 20, the multi held before the
// change.
TEST_F (ModeChanges, TheKeyboardsMultiIsUsedOnlyWithinTheBank)
{
    struct Case
    {
        const char* digits;
        int current;
    };

    for (const auto& c : { Case { "012", 12 }, Case { "127", 127 }, Case { "128", 20 }, Case { "200", 20 },
                           Case { "-05", 20 }, Case { "  7", 7 } })
    {
        SCOPED_TRACE (c.digits);
        // Each case rebuilds the rig, so faults and state from the last case are gone.
        freshRig();
        startConnected();
        ShellTesting::makeMultiCurrent (*main, 20);
        enterPlayMode();
        // Only the next "edit" the keyboard hears, counted from those heard so far, is answered
        // once with the case's raw bytes.
        addFaults ({ { Heard::edit, keyboard->countOf (Heard::edit), 1, FaultKind::raw, {}, editAnswer (c.digits) } });

        changeMode (editModeButton (*main));
        EXPECT_EQ (ShellTesting::currentMultiOf (*main), c.current);
        EXPECT_EQ (ShellTesting::editPanelOf (*main).getCurrentMulti(), c.current);
    }
}

TEST_F (ModeChanges, ALoadInPlayModeBringsEditMode)
{
    startConnected();
    enterPlayMode();
    const auto file = files.file ("loaded.qz6");
    ASSERT_TRUE (saveSettingsFile (*builtInImage(), file.getFullPathName()));
    markHeard();
    // Read before the load, because the load itself starts the mode change whose end is awaited.
    const int before = closing.endsSeen();

    dialogs->pick (file);
    ShellTesting::chooseFromMenu (*main, *dialogs, "File", 0);   // "Load"
    ASSERT_TRUE (waitForClosingAllowedAgain (before));
    ASSERT_TRUE (deliverPostedMessages());

    EXPECT_EQ (countOf (heardSince(), "edit"), 1);
    EXPECT_EQ (boxes->shown, juce::StringArray ({ "Info:Load file completed.", waitBox }));
    expectMode (false);
}

TEST_F (ModeChanges, AFailedEditCommandLeavesItsWarningShown)
{
    startConnected();
    enterPlayMode();
    // The next ten "edit" commands go unanswered, which covers every retry of this change.
    addFaultsFromNow ({ { Heard::edit, 0, 10, FaultKind::noAnswer } });

    changeMode (editModeButton (*main));

    // The switch happens all the same; the link's warning stays for the user.
    expectMode (false);
    EXPECT_EQ (boxes->shown, juce::StringArray ({ waitBox, busyWarning }));
    EXPECT_EQ (shownMessage(), "Device is busy, please restart it and try again.");
    pressOk();
    // After the warning's OK, the device menu no longer shows the keyboard as connected.
    EXPECT_FALSE (deviceMenuShowsConnected());
}

TEST_F (ModeChanges, ClosingIsRefusedWhileAChangeRuns)
{
    startConnected();
    enterPlayMode();
    // The answer to the next "edit" comes 400 ms late, which keeps the change running while the
    // close button is tried.
    addFaultsFromNow ({ { Heard::edit, 0, 1, FaultKind::late, 400ms } });

    const int before = closing.endsSeen();
    press (editModeButton (*main));
    // Waits until the keyboard has heard one more "edit", so the change is surely inside its
    // command, with the wait box up and closing refused.
    ASSERT_TRUE (pumpUntilHeard (Heard::edit, keyboard->countOf (Heard::edit) + 1));
    ASSERT_NE (ShellTesting::waitBoxOf (*main), nullptr);
    EXPECT_EQ (closeAllowedCalls, std::vector<bool> { false });

    // Neither the title strip's close button nor File > Exit quits meanwhile.
    auto& close = closeButton (*main);
    close.onClick();
    EXPECT_EQ (quitCalls, 0);

    ASSERT_TRUE (waitForClosingAllowedAgain (before));
    EXPECT_EQ (closeAllowedCalls, (std::vector<bool> { false, true }));
    // Once the change has ended and closing is allowed again, the same click quits.
    close.onClick();
    EXPECT_EQ (quitCalls, 1);
}

TEST_F (ModeChanges, AQuitWhileWaitingForTheTransferEndsTheWaitFirst)
{
    startConnected();

    // Every package is answered a little late: the transfer runs for a while.
    addFaults ({ { Heard::packet, 0, 1 << 20, FaultKind::late, 5ms } });

    dialogs->answer (true);
    press (playModeButton (*main));
    ASSERT_NE (ShellTesting::progressBoxOf (*main), nullptr);
    // After five packets the transfer is under way, while Play Mode has not yet sent its mode
    // command.
    ASSERT_TRUE (pumpUntilHeard (Heard::packet, 5));

    ASSERT_NE (ShellTesting::progressBoxOf (*main), nullptr);
    // The recorder and the main window are destroyed while the transfer still runs; the pumping
    // afterwards shows that no "play" is ever sent.
    boxes.reset();
    main.reset();
    pumpMessages (100);
    EXPECT_EQ (keyboard->countOf (Heard::play), 0);
}
