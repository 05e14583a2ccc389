// The transfer control on its own, on a link to the simulated keyboard
// through fake ports: the starts that no menu item makes (the global block
// with the current multi), a start without ports, and a start refused by a
// busy link.
#include "KeyboardShell.h"

#include "shell/transfer/TransferControl.h"
#include "support/device/KeyboardRig.h"

using namespace KeyboardTesting;
using namespace ShellTesting;

namespace
{
    // Runs a TransferControl on its own, linked to the simulated keyboard through fake ports, with
    // scripted dialogs, an overlay host and message boxes on a plain component standing in for the
    // window.
    class TransferControlTest : public testing::Test
    {
    protected:
        TransferControlTest()
        {
            window.setSize (1280, 680);
            window.addAndMakeVisible (deviceButton);
            // Every close-guard report is recorded, so one whole transfer leaves {false, true}.
            overlays.closeGuard.report = [this] (bool allowed) { closeAllowedCalls.push_back (allowed); };

            // The outlets answer from fixture fields: the current multi (20 unless a test changes
            // it), never Play Mode, and a count of working-copy saves.
            transfers.outlets.currentMulti = [this] { return currentMulti; };
            transfers.outlets.isPlayMode = [] { return false; };
            transfers.outlets.saveWorkingCopy = [this] { ++workingCopyWrites; };
        }

        ~TransferControlTest() override
        {
            // Runs after every test: the keyboard must have heard nothing it did not expect.
            EXPECT_THAT (rig.keyboard.surprises(), testing::IsEmpty());
        }

        // A 250 ms reply timeout and 3 mode attempts keep unanswered requests from holding a test
        // up for long.
        static LinkTimings quickTimings()
        {
            auto t = KeyboardRig::quickTimings();
            t.replyTimeout = 250ms;
            t.modeAttempts = 3;
            return t;
        }

        void connect()
        {
            // Connects every output whose name matches; the assertion fails the test if none did.
            for (int i = 0; i < rig.device->getPorts().outputCount(); ++i)
                if (rig.device->getPorts().portEntry (i, false)->portInfo.name == "QZ61_Editor OUT")
                    rig.device->connectOutput (i);

            ASSERT_TRUE (rig.device->getPorts().isConnected());
        }

        // The Device menu's item, as the user picks it.
        void chooseFromDeviceMenu (int item)
        {
            // The answer is scripted before the menu opens; pumping until the script is used up
            // lets the chosen item run.
            dialogs.choose (item);
            transfers.openDeviceMenu (deviceButton);
            ASSERT_TRUE (pumpMessagesUntil ([&] { return dialogs.exhausted(); }));
        }

        // The transfer ended in exactly this one message, its overlay went and closing is allowed again.
        void expectOneResult (const juce::String& message)
        {
            // Waits up to 30 s for the transfer to end and then for its box; the extra 30 ms of
            // pumping lets any second box appear, which the comparison below would catch.
            ASSERT_TRUE (pumpMessagesUntil ([&] { return ! transfers.isRunning(); }, 30000));
            ASSERT_TRUE (pumpMessagesUntil ([&] { return ! boxes.shown.isEmpty(); }, 30000));
            pumpMessages (30);
            EXPECT_EQ (boxes.shown, juce::StringArray ("Info:" + message));
            EXPECT_EQ (closeAllowedCalls, (std::vector<bool> { false, true }));

            ASSERT_NE (overlays.current(), nullptr);
            ASSERT_NE (overlays.current()->getContent(), nullptr);
            auto& ok = overlays.current()->getContent()->getOkButton();
            // The OK button is pressed through a synthetic mouse-down at (5, 5) in its own bounds.
            ok.mouseDown (SyntheticMouse::at (ok, { 5.0f, 5.0f }));
            pumpMessages (5);
            EXPECT_TRUE (overlays.isClosed());
        }

        void clearShown()
        {
            closeAllowedCalls.clear();
            boxes.shown.clear();
        }

        void pressCancel()
        {
            auto* box = overlays.getProgressBox();
            ASSERT_NE (box, nullptr);
            box->getCancelButton().triggerClick();
            // Cancel counts as handled once the box stops watching.
            ASSERT_TRUE (pumpMessagesUntil ([box] { return ! box->isWatching(); }));
        }

        bool pumpUntilHeard (Heard heard, int count, int timeoutMs = 20000)
        {
            return pumpMessagesUntil ([&] { return rig.keyboard.countOf (heard) >= count; }, timeoutMs);
        }

        void addFaults (const std::vector<Fault>& faults)
        {
            for (const auto& f : faults)
                rig.keyboard.addFault (f);
        }

        // The multi requests the control sent to the keyboard.
        int multiSendRequests() const
        {
            int requests = 0;

            for (const auto& sent : rig.ports.sentMessages())
            {
                const auto& m = sent.bytes;

                // A multi request is counted as a 15-byte message with 0x10 at index 2, 0x03 at
                // index 4 and "MUL " at indices 6 to 9.
                if (m.size() == 15 && m[2] == 0x10 && m[4] == 0x03 && std::string (m.begin() + 6, m.begin() + 10) == "MUL ")
                    ++requests;
            }

            return requests;
        }

        // Declared first, so the rig exists before makeLink fills its device during the
        // construction of transfers.
        KeyboardRig rig;
        juce::Component window;
        juce::TextButton deviceButton { "Device" };
        ScriptedDialogs dialogs;
        std::unique_ptr<SettingsImage> image = builtInImage();
        OverlayHost overlays { window, 3000 };
        MessageBoxes boxes { window };
        std::vector<bool> closeAllowedCalls;
        int currentMulti = 20;
        int workingCopyWrites = 0;

        // Last, so that it ends its job first.
        TransferControl transfers { transferLinkOf (makeLink()), *image, overlays, dialogs, false };

    private:
        QZ61ADevice& makeLink()
        {
            // The device is made here, while transfers is being built, and the rig keeps it, so
            // tests reach the same link through rig.device.
            rig.device = std::make_unique<QZ61ADevice> (rig.ports, rig.notifier, quickTimings());
            return *rig.device;
        }
    };
}

TEST_F (TransferControlTest, WithoutPortsOnlyTheSendsWriteTheWorkingCopy)
{
    // With both ports removed and the lists refreshed, every start finds no device.
    rig.ports.removeInput ("QZ61_Editor IN");
    rig.ports.removeOutput ("QZ61_Editor OUT");
    rig.device->getPorts().refreshPortLists();

    struct Case
    {
        std::function<void (TransferControl&)> start;
        const char* message;
        bool writesWorkingCopy;
    };

    // Sends warn "Device not found." with a full stop and write the working copy; receives warn
    // without the stop and write nothing.
    const Case cases[] =
    {
        { [] (TransferControl& t) { t.pushData (true, 1); }, "Warning:Device not found.", true },
        { [] (TransferControl& t) { t.pushData (false, 1); }, "Warning:Device not found.", true },
        { [] (TransferControl& t) { t.pushData (false, 128); }, "Warning:Device not found.", true },
        { [] (TransferControl& t) { t.popData (true, 1); }, "Warning:Device not found", false },
        { [] (TransferControl& t) { t.popData (false, 1); }, "Warning:Device not found", false },
        { [] (TransferControl& t) { t.popData (false, 128); }, "Warning:Device not found", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.message);
        boxes.shown.clear();
        workingCopyWrites = 0;
        // Each start ends at once, with no pumping: the message is already shown and nothing is
        // left running.
        c.start (transfers);

        EXPECT_EQ (boxes.shown, juce::StringArray (c.message));
        EXPECT_EQ (workingCopyWrites > 0, c.writesWorkingCopy);
        EXPECT_EQ (overlays.getProgressBox(), nullptr);
        EXPECT_FALSE (transfers.isRunning());
        EXPECT_FALSE (transfers.pushGlobalandcurrentMulti());
    }
}

//==============================================================================
// Sending the global block and the current multi together.

TEST_F (TransferControlTest, GlobalAndCurrentMultiShowOnlyTheMultisMessage)
{
    connect();
    currentMulti = 3;
    ASSERT_TRUE (transfers.pushGlobalandcurrentMulti());
    expectOneResult ("Send multi data completed.");

    // A factory multi goes too; both blocks arrived.
    EXPECT_EQ (rig.keyboard.blocksStored(), 2);
    EXPECT_EQ (rig.keyboard.multi (3), bytesOf (image->bank.multis[3]));
    EXPECT_EQ (rig.keyboard.global(), globalOf (*image));

    // The next global send has its message again.
    clearShown();
    // Item 2 is Send Global Settings, which must report its own completion even after the combined
    // send stayed silent about the global part.
    chooseFromDeviceMenu (2);
    expectOneResult ("Send global data completed.");
}

TEST_F (TransferControlTest, AFailedGlobalPartSendsNoMultiAndTheNextGlobalSendReportsAgain)
{
    // The keyboard refuses the first header, so the global part fails and no multi request may
    // follow.
    addFaults ({ { Heard::header, 0, 1, FaultKind::nak } });
    connect();
    ASSERT_TRUE (transfers.pushGlobalandcurrentMulti());
    expectOneResult ("Device is busy, transmission cancelled.");
    EXPECT_EQ (multiSendRequests(), 0);

    clearShown();
    chooseFromDeviceMenu (2);
    expectOneResult ("Send global data completed.");
}

TEST_F (TransferControlTest, CancelDuringTheGlobalPartSendsNoMulti)
{
    addFaults ({ { Heard::request, 0, 1000, FaultKind::noAnswer } });
    connect();
    ASSERT_TRUE (transfers.pushGlobalandcurrentMulti());
    // Cancel is pressed only after a second request has been heard, so the global part is
    // mid-wait.
    ASSERT_TRUE (pumpUntilHeard (Heard::request, 2));
    pressCancel();

    expectOneResult ("Transmission cancelled.");
    EXPECT_EQ (multiSendRequests(), 0);
}

TEST_F (TransferControlTest, ABusyLinkRefusesAStartWithoutAWord)
{
    connect();
    // The keyboard leaves Edit Mode requests unanswered, so the mode command keeps the link's
    // claim while it retries.
    addFaults ({ { Heard::edit, 0, 10, FaultKind::noAnswer } });

    std::thread mode ([&] { rig.device->getModeCommand().setDeviceMode (true); });
    ASSERT_TRUE (pumpUntilHeard (Heard::edit, 1));
    ASSERT_TRUE (rig.device->getClaim().isHeld());

    // Starts made while the claim is held are refused quietly: no box, no overlay, no close
    // report, and no request reaches the keyboard.
    transfers.pushData (false, 1);
    transfers.popData (true, 1);
    EXPECT_FALSE (transfers.pushGlobalandcurrentMulti());

    EXPECT_TRUE (overlays.isClosed());
    EXPECT_FALSE (transfers.isRunning());
    EXPECT_TRUE (closeAllowedCalls.empty());
    EXPECT_EQ (rig.keyboard.countOf (Heard::request), 0);
    // The mode command returns once its attempts run out, so the thread can be joined.
    mode.join();
}
