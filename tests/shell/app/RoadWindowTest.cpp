// The whole road of the editor in its window on a real display, with the
// framework's own pointer, against the simulated keyboard: connect, edit,
// send, play, back to Edit Mode, exit. The window comes from the
// application's own start-up, as in the program. With QZ61_README_SHOTS
// naming a folder it also writes the README's two pictures there.
#include "EditorWindowShell.h"

#include "controls/CustomComboBoxItemList.h"
#include "shell/surface/PadPositions.h"
#include "support/SurfaceControls.h"

using namespace KeyboardTesting;
using namespace ShellTesting;
using namespace SurfaceControls;

namespace
{
    void writeReadmePicture (juce::Component& window, const juce::String& fileName)
    {
        if (TestPictures::pathFrom ("QZ61_README_SHOTS") == juce::File())
            return;

        // The framework's start-up logo goes after a few seconds; the pictures show the editor alone.
        pumpMessagesUntil ([&] { return ! EditorWindowTesting::showsSplash (window); }, 30000);

        TestPictures::writeInto ("QZ61_README_SHOTS", fileName, window.createComponentSnapshot (window.getLocalBounds(), true));
    }

    using Event = std::tuple<int, int, int>;

    class Road : public EditorWindowShell
    {
    protected:
        Road()                              { throughApplication = true; }

        size_t heardBefore = 0;

        void markHeard()                    { heardBefore = keyboard->log().size(); }

        std::vector<std::string> heardSince() const
        {
            const auto log = keyboard->log();
            return { log.begin() + (std::ptrdiff_t) heardBefore, log.end() };
        }

        bool heardEvent (Event e)
        {
            return pumpMessagesUntil ([&]
            {
                for (const auto& p : keyboard->playEvents())
                    if (Event { p.kind, p.param, p.value } == e)
                        return true;

                return false;
            });
        }
    };
}

TEST_F (Road, ConnectEditSendPlayAndExit)
{
    auto& m = *shown;

    // Device > Connect, the port picked from the dialog's list, "Connect".
    pickFromDeviceMenu (0);
    auto* dialog = ShellTesting::connectDialogOf (m);
    ASSERT_NE (dialog, nullptr);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return dialog->getDeviceBox().getNumItems() == 1; }));
    chooseRow (dialog->getDeviceBox(), 0);
    click ({ 440 + 200, 270 + 124 });
    ASSERT_TRUE (pumpMessagesUntil ([&] { return dialogs->alerts().size() == 1; }));
    EXPECT_EQ (dialogs->alerts(), juce::StringArray ("Info:Device is connected."));
    ASSERT_TRUE (connectionSettled());
    EXPECT_EQ (keyboard->log(), std::vector<std::string> { "edit" });

    // Multi 10 from the selector, the Zones tab, zone 2 set active.
    chooseRow (ShellTesting::editPanelOf (m).getMultiSelector(), 9);
    ASSERT_EQ (ShellTesting::currentMultiOf (m), 9);
    const auto before = bytesOf (ShellTesting::currentImageOf (m).bank.multis[9]);
    click ({ 102, 312 });
    click ({ 325, 97 });
    ASSERT_EQ (ShellTesting::editPanelOf (m).getZonesPage().getCurrentZone(), 1);
    click ({ 359, 138 });
    const auto edited = bytesOf (ShellTesting::currentImageOf (m).bank.multis[9]);
    ASSERT_NE (edited, before);
    pumpMessages (50);
    writeReadmePicture (*window, "edit-mode-zones.png");

    // Device > Send Current Multi: the keyboard holds exactly the edited multi.
    markHeard();
    pickFromDeviceMenu (4);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ShellTesting::progressBoxOf (m) == nullptr && ! shownBoxes->shown.isEmpty(); }, 30000));
    EXPECT_EQ (shownBoxes->shown, juce::StringArray ("Info:Send multi data completed."));
    click ({ 399 + 241, 232 + 171 });
    ASSERT_TRUE (ShellTesting::noBoxShown (m));
    MultiBlock expected;
    std::memcpy (&expected, edited.data(), MultiBlock::size);
    multiChecksum (expected);
    EXPECT_EQ (keyboard->multi (9), bytesOf (expected));
    auto sent = std::make_unique<SettingsImage> (ShellTesting::currentImageOf (m));
    markClean (*sent);
    EXPECT_EQ (bytesOf (sent->bank.multis[9]), bytesOf (expected));

    // Play Mode, OK: the global block, the multi and "PLAY".
    markHeard();
    shownBoxes->shown.clear();
    dialogs->answer (true);
    const int changesBefore = closing.endsSeen();
    click (playModeButton);
    ASSERT_TRUE (waitForClosingAllowedAgain (changesBefore));
    ASSERT_TRUE (ShellTesting::playModeShown (m));
    const auto heard = heardSince();
    EXPECT_EQ (countOf (heard, "req"), 2);
    ASSERT_FALSE (heard.empty());
    EXPECT_EQ (heard.back(), "play");
    EXPECT_EQ (keyboard->global(), globalOf (ShellTesting::currentImageOf (m)));
    EXPECT_EQ (keyboard->multi (9), bytesOf (sent->bank.multis[9]));

    // Knob 3 turned and C4 pressed on the screen.
    drag ({ 297, 424 }, { 322, 449 });
    pumpMessages (60);
    const int knob = std::atoi (knobBox (m, 2).getText().toRawUTF8());
    EXPECT_GT (knob, 64);
    EXPECT_TRUE (heardEvent ({ 1, 13, knob }));
    click ({ 127 + 22 * 23 + 10, 512 + 150 });
    EXPECT_TRUE (heardEvent ({ 0, 39, 100 }));
    EXPECT_TRUE (heardEvent ({ 0, 39, 0 }));

    // The keyboard changes its multi and plays a chord, its volume and its
    // joystick: the surface shows them all.
    keyboard->setCurrentMulti (14);
    keyboard->sendPlayEvent (2, 14, 0);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ShellTesting::playPanelOf (m).getCurrentMulti() == 14; }));
    EXPECT_EQ (ShellTesting::playPanelOf (m).getMultiSelector().getText().upToFirstOccurrenceOf (":", false, false), "15");

    for (const int key : { 39, 43, 46 })
        keyboard->sendPlayEvent (0, key, 100);

    keyboard->sendPlayEvent (1, 1, 100);
    keyboard->sendPlayEvent (1, 31, 100);
    keyboard->sendPlayEvent (1, 32, 96);
    const auto knobAt = padPositionTable[100 * 128 + 96];
    ASSERT_TRUE (pumpMessagesUntil ([&] { return positionInWindow (pitchButton (m)) == juce::Point<int> (knobAt.x, knobAt.y); }));
    EXPECT_TRUE (pianoKeyboard (m).isHighlighted (39));
    EXPECT_TRUE (pianoKeyboard (m).isHighlighted (43));
    EXPECT_TRUE (pianoKeyboard (m).isHighlighted (46));
    EXPECT_DOUBLE_EQ (volumeFader (m).getValue(), 78.0);
    pumpMessages (50);
    writeReadmePicture (*window, "play-mode-keys.png");

    // Edit Mode: the keyboard's multi number is adopted.
    markHeard();
    const int changesBeforeEdit = closing.endsSeen();
    click (editModeButton);
    ASSERT_TRUE (waitForClosingAllowedAgain (changesBeforeEdit));
    EXPECT_FALSE (ShellTesting::playModeShown (m));
    EXPECT_EQ (heardSince(), std::vector<std::string> { "edit" });
    EXPECT_EQ (ShellTesting::currentMultiOf (m), 14);
    EXPECT_EQ (ShellTesting::editPanelOf (m).getCurrentMulti(), 14);
    EXPECT_FALSE (pianoKeyboard (m).isHighlighted (39));

    // File > Exit: the prompt, answered Cancel; the working copy holds the edit.
    dialogs->choose (3).answer (false);
    click (fileButton);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return dialogs->exhausted(); }));
    pumpMessages (10);
    EXPECT_EQ (quitCalls, 1);
    EXPECT_EQ (dialogs->takeAsked().back(), "prompt:Info:Would you like to save the edited Multi and Global settings?");

    const auto kept = imageFromFile (workingCopy());
    ASSERT_NE (kept, nullptr);
    EXPECT_EQ (bytesOf (kept->bank.multis[9]), bytesOf (sent->bank.multis[9]));
}
