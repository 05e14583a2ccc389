// The mode switch on its own, on a link to the simulated keyboard through
// fake ports: a link held by another exchange at the moment of OK, Edit Mode
// without the keyboard, a change asked for while one runs, and the switch
// going while its command waits for the keyboard.
#include "KeyboardShell.h"

#include "shell/mode/ModeSwitch.h"
#include "shell/transfer/TransferControl.h"
#include "support/PollUntil.h"
#include "support/device/KeyboardRig.h"

using namespace KeyboardTesting;
using namespace ShellTesting;

namespace
{
    const char* const changingWaitBox = "Wait:Changing mode now, please wait......";
    const char* const linkBusyWarning = "Warning:Device is busy, please restart it and try again.";

    class ModeSwitchTest : public testing::Test
    {
    protected:
        ModeSwitchTest()
        {
            window.setSize (1280, 680);
            overlays.closeGuard.report = [this] (bool allowed) { closeAllowedCalls.push_back (allowed); };
        }

        ~ModeSwitchTest() override
        {
            releaseTheLink();
            parts.reset();
            EXPECT_THAT (rig.keyboard.surprises(), testing::IsEmpty());
        }

        // What the owner keeps of the switch's outlets.
        bool playMode = false;
        bool modeShown = false;         // the mode the window was last told to show
        bool interactive = false;
        int currentMulti = 20;

        // The transfers the switch waits for and sends the settings with, then the switch.
        struct Parts
        {
            Parts (QZ61ADevice& link, SettingsImage& image, OverlayHost& overlays, Dialogs& dialogs, int longestWaitMs)
                : transfers (transferLinkOf (link), image, overlays, dialogs, false),
                  modes (link.getModeCommand(), link.getPorts(), link.getClaim(), dialogs, overlays, transfers, longestWaitMs)
            {
            }

            TransferControl transfers;
            ModeSwitch modes;
        };

        // Made by start(), with these timings.
        LinkTimings linkTimings = quickTimings();
        int longestWaitMs = ShellTimings{}.modeChangeJobWaitMs;

        static LinkTimings quickTimings()
        {
            auto t = KeyboardRig::quickTimings();
            t.replyTimeout = 250ms;
            t.modeAttempts = 3;
            return t;
        }

        ModeSwitch& modes()     { return parts->modes; }

        // Connected, and through the connection's change to Edit Mode, as the window does.
        void start()
        {
            ASSERT_TRUE (rig.connect (linkTimings));
            parts = std::make_unique<Parts> (*rig.device, *image, overlays, dialogs, longestWaitMs);

            auto& transfers = parts->transfers;
            transfers.outlets.currentMulti = [this] { return currentMulti; };
            transfers.outlets.isPlayMode = [this] { return playMode; };

            auto& outlets = parts->modes.outlets;
            outlets.isPlayMode = [this] { return playMode; };
            outlets.setPlayMode = [this] (bool play) { playMode = play; };
            outlets.adoptMulti = [this] (int multi) { currentMulti = multi; };
            outlets.showMode = [this] (bool) { modeShown = playMode; };
            outlets.setSurfaceInteractive = [this] (bool on) { interactive = on; };

            changeTo (false);
            boxes.shown.clear();
            closeAllowedCalls.clear();
        }

        // Until so many changes have come to their end.
        bool waitForChanges (int count, int timeoutMs = 20000)
        {
            return pumpMessagesUntil ([&] { return modes().getChangesEnded() >= count; }, timeoutMs);
        }

        // A change as the title strip's buttons ask for it; Play Mode's confirmation answered.
        void changeTo (bool play, bool answer = true)
        {
            const int before = modes().getChangesEnded();

            if (play)
                dialogs.answer (answer);

            modes().change (play);
            ASSERT_TRUE (waitForChanges (before + 1));
            ASSERT_TRUE (deliverPostedMessages());
        }

        void enterPlayMode()
        {
            changeTo (true);
            ASSERT_TRUE (playMode);
            boxes.shown.clear();
            closeAllowedCalls.clear();
        }

        void expectMode (bool play)
        {
            EXPECT_EQ (playMode, play);
            EXPECT_EQ (modeShown, play);
            EXPECT_EQ (interactive, play);
            EXPECT_FALSE (modes().isRunning());
        }

        // What the keyboard heard since the last mark.
        void markHeard()                            { heardBefore = rig.keyboard.log().size(); }

        std::vector<std::string> heardSince() const
        {
            const auto log = rig.keyboard.log();
            return { log.begin() + (std::ptrdiff_t) std::min (heardBefore, log.size()), log.end() };
        }

        bool pumpUntilHeard (Heard heard, int count, int timeoutMs = 20000)
        {
            return pumpMessagesUntil ([&] { return rig.keyboard.countOf (heard) >= count; }, timeoutMs);
        }

        // Faults counted from the messages the keyboard heard so far.
        void addFaultsFromNow (std::vector<Fault> faults)
        {
            for (auto& f : faults)
            {
                f.first += rig.keyboard.countOf (f.on);
                rig.keyboard.addFault (f);
            }
        }

        // An exchange holds the link: the EDIT command of a test thread, whose
        // answer the keyboard keeps back.
        void holdTheLink()
        {
            rig.keyboard.addFault ({ Heard::edit, 1, 1 << 10, FaultKind::held });
            exchange = std::thread ([this] { rig.device->getModeCommand().setDeviceMode (true); });
            ASSERT_TRUE (pollUntil ([this] { return rig.device->getClaim().isHeld(); }, 20s));
        }

        void releaseTheLink()
        {
            rig.keyboard.releaseHeld();

            if (exchange.joinable())
                exchange.join();
        }

        // Connected, a multi and the global settings edited, the link held; then
        // Play Mode, answered with OK. The changes ended before it.
        int changeToPlayWithTheLinkHeld()
        {
            start();
            currentMulti = 20;
            image->bank.multis[20].zones[1].bytes[40] = static_cast<uint8_t> (image->bank.multis[20].zones[1].bytes[40] + 1);
            image->global.bytes[17] = static_cast<uint8_t> (image->global.bytes[17] + 1);
            holdTheLink();
            markHeard();
            const int before = modes().getChangesEnded();

            dialogs.answer (true);
            modes().change (true);
            return before;
        }

        KeyboardRig rig;
        juce::Component window;
        ScriptedDialogs dialogs;
        std::unique_ptr<SettingsImage> image = builtInImage();
        OverlayHost overlays { window, 3000 };
        MessageBoxes boxes { window };
        std::vector<bool> closeAllowedCalls;
        std::unique_ptr<Parts> parts;
        std::thread exchange;
        size_t heardBefore = 0;
    };
}

TEST_F (ModeSwitchTest, PlayModeWaitsForTheLinkThenSendsTheSettings)
{
    const int before = changeToPlayWithTheLinkHeld();
    ASSERT_TRUE (dialogs.exhausted()) << "the confirmation was not asked";
    EXPECT_TRUE (rig.device->getClaim().isHeld()) << "the link was free at the moment of OK";

    releaseTheLink();
    ASSERT_TRUE (waitForChanges (before + 1));
    ASSERT_TRUE (deliverPostedMessages());

    // Whatever the held exchange sent, then the global block, the multi and PLAY.
    const auto heard = without (heardSince(), "edit");
    EXPECT_EQ (countOf (heard, "req"), 2);
    EXPECT_EQ (countOf (heard, "play"), 1);
    ASSERT_FALSE (heard.empty());
    EXPECT_EQ (heard.back(), "play");
    EXPECT_EQ (rig.keyboard.global(), globalOf (*image));
    EXPECT_EQ (rig.keyboard.multi (20), bytesOf (image->bank.multis[20]));
    EXPECT_EQ (rig.keyboard.blocksStored(), 2);
    expectMode (true);
}

TEST_F (ModeSwitchTest, ALinkStillBusyAtTheEndOfTheWaitStaysInEditModeAndSaysSo)
{
    // The held exchange outlasts the mode change's wait by far.
    longestWaitMs = 300;
    linkTimings.replyTimeout = 5s;
    const int before = changeToPlayWithTheLinkHeld();
    ASSERT_TRUE (waitForChanges (before + 1));
    ASSERT_TRUE (deliverPostedMessages());

    EXPECT_EQ (boxes.shown, juce::StringArray { linkBusyWarning });
    EXPECT_TRUE (without (heardSince(), "edit").empty()) << "nothing sent, no PLAY";
    expectMode (false);
    EXPECT_TRUE (settingsDiffer (*image, *builtInImage())) << "the edits are kept";

    releaseTheLink();
    EXPECT_EQ (rig.keyboard.blocksStored(), 0);
}

TEST_F (ModeSwitchTest, EditModeWithoutTheKeyboardSendsNoCommand)
{
    start();
    enterPlayMode();
    rig.device->connectOutput (-1);
    ASSERT_FALSE (rig.device->getPorts().isConnected());
    markHeard();

    changeTo (false);

    EXPECT_TRUE (heardSince().empty());
    EXPECT_EQ (boxes.shown, juce::StringArray (changingWaitBox));
    EXPECT_TRUE (overlays.isClosed());
    expectMode (false);
}

TEST_F (ModeSwitchTest, AChangeAskedForWhileOneRunsFollowsIt)
{
    start();
    enterPlayMode();
    addFaultsFromNow ({ { Heard::edit, 0, 1, FaultKind::late, 200ms } });
    markHeard();
    const int before = modes().getChangesEnded();

    modes().change (false);
    ASSERT_TRUE (modes().isRunning());
    modes().change (false);      // as a connection made meanwhile asks

    ASSERT_TRUE (waitForChanges (before + 2));
    EXPECT_EQ (heardSince(), (std::vector<std::string> { "edit", "edit" }));
    expectMode (false);
}

TEST_F (ModeSwitchTest, GoingDuringTheModeCommandEndsItsThreadFirst)
{
    start();
    enterPlayMode();
    addFaultsFromNow ({ { Heard::edit, 0, 10, FaultKind::noAnswer } });

    modes().change (false);
    ASSERT_TRUE (pumpUntilHeard (Heard::edit, rig.keyboard.countOf (Heard::edit) + 1));
    ASSERT_TRUE (modes().isRunning());

    // The thread waiting for the keyboard's answer ends before the switch goes.
    parts.reset();
    pumpMessages (100);
    EXPECT_LT (rig.keyboard.countOf (Heard::edit), 1 + linkTimings.modeAttempts);
}
