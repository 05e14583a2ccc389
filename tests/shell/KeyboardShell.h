#pragma once

#include "ShellTesting.h"

#include "SyntheticMouse.h"
#include "shell/connect/ConnectComponent.h"
#include "shell/overlay/MyAlertWindow.h"
#include "shell/overlay/MyWindow.h"
#include "shell/overlay/ProcessComponent.h"
#include "support/ClosingWatch.h"
#include "support/MessageLoop.h"
#include "support/device/SimulatedKeyboard.h"

#include <gmock/gmock.h>

#include <thread>

namespace juce
{
    inline void PrintTo (const String& s, std::ostream* os)         { *os << '"' << s.toStdString() << '"'; }
    inline void PrintTo (const StringArray& a, std::ostream* os)    { *os << "{ \"" << a.joinIntoString ("\", \"").toStdString() << "\" }"; }
}

using Fault = SimulatedKeyboard::Fault;
using Heard = SimulatedKeyboard::Heard;
using FaultKind = SimulatedKeyboard::Fault::Kind;
using namespace std::chrono_literals;

namespace KeyboardTesting
{
    // The parts of a link that the transfers take, as the window hands them over.
    inline TransferLink transferLinkOf (QZ61ADevice& link)
    {
        return { link.getTransfers(), link.getModeCommand(), link.getPorts(), link.getClaim(), link.getOutbox() };
    }

    inline MidiBytes bytesOf (const MultiBlock& multi)
    {
        const auto* bytes = multiBytes (&multi);
        return MidiBytes (bytes, bytes + MultiBlock::size);
    }

    inline MidiBytes globalOf (const SettingsImage& image)
    {
        return MidiBytes (image.global.bytes, image.global.bytes + GlobalBlock::transmitted);
    }

    // What the keyboard holds in slot index: a whole multi, unlike the editor's.
    inline const MidiBytes& keyboardMulti (int index)
    {
        static const auto multis = []
        {
            const auto builtIn = ShellTesting::builtInImage();
            std::vector<MidiBytes> all;

            for (int i = 0; i < MultiBank::capacity; ++i)
            {
                auto multi = builtIn->bank.multis[i];
                const auto name = juce::String::formatted ("Keys %03d", i);
                std::fill (multi.head + MultiBlock::name, multi.head + MultiBlock::name + MultiBlock::nameLength, 0);
                std::memcpy (multi.head + MultiBlock::name, name.toRawUTF8(), static_cast<size_t> (name.length()));
                multi.zones[i % 4].bytes[20] = static_cast<uint8_t> (multi.zones[i % 4].bytes[20] + 1 + i);
                setMultiNumber (multi, i);
                multiChecksum (multi);
                all.push_back (bytesOf (multi));
            }

            return all;
        }();

        return multis.at (static_cast<size_t> (index));
    }

    inline MidiBytes keyboardGlobal()
    {
        auto global = globalOf (*ShellTesting::builtInImage());

        for (size_t i = 16; i < 60; ++i)
            global[i] = static_cast<uint8_t> (global[i] + 7);

        return global;
    }

    inline std::vector<std::string> without (std::vector<std::string> log, const std::string& token)
    {
        log.erase (std::remove (log.begin(), log.end(), token), log.end());
        return log;
    }

    inline int countOf (const std::vector<std::string>& log, const std::string& token)
    {
        return static_cast<int> (std::count (log.begin(), log.end(), token));
    }
}

// Every message box the main component shows, as "title:message", and every
// wait box, as "Wait:text", in order.
class MessageBoxes : private juce::ComponentListener
{
public:
    explicit MessageBoxes (juce::Component& mainComponent) : main (mainComponent)
    {
        main.addComponentListener (this);
    }

    ~MessageBoxes() override
    {
        main.removeComponentListener (this);

        for (auto& overlay : watched)
            if (overlay != nullptr)
                overlay->removeComponentListener (this);
    }

    juce::StringArray shown;

private:
    void componentChildrenChanged (juce::Component& changed) override
    {
        if (&changed == &main)
        {
            for (auto* child : main.getChildren())
                if (auto* overlay = dynamic_cast<MyWindow*> (child))
                    watch (*overlay);

            return;
        }

        auto* overlay = dynamic_cast<MyWindow*> (&changed);
        auto* box = overlay != nullptr ? overlay->getContent() : nullptr;

        if (box != nullptr && box->getParentComponent() == overlay)
        {
            shown.add (box->getTitle() + ":" + box->getMessage());
            overlay->removeComponentListener (this);
            return;
        }

        if (overlay == nullptr)
            return;

        for (auto* child : overlay->getChildren())
        {
            if (auto* wait = dynamic_cast<MainComponent::MyAlertWindow*> (child))
            {
                shown.add ("Wait:" + wait->getText());
                overlay->removeComponentListener (this);
                return;
            }
        }
    }

    void watch (MyWindow& overlay)
    {
        for (auto& known : watched)
            if (known == &overlay)
                return;

        watched.emplace_back (&overlay);
        overlay.addComponentListener (this);
    }

    juce::Component& main;
    std::vector<juce::Component::SafePointer<MyWindow>> watched;
};

// A main component whose ports hold a simulated keyboard on a "QZ61_" port
// pair (no keep-alive), with short link timings. The test fails on anything
// the keyboard did not expect.
class KeyboardShell : public ShellFixture
{
protected:
    const juce::String outputName { "QZ61_Editor OUT" };
    const juce::String inputName { "QZ61_Editor IN" };
    std::unique_ptr<SimulatedKeyboard> keyboard;
    std::unique_ptr<MessageBoxes> boxes;
    // The times the window allowed closing again after refusing it: each
    // mode change ends so, and each transfer outside one.
    ClosingWatch closing;
    int stallMs = 3000;
    LinkTimings linkTimings = quickLinkTimings();

    static LinkTimings quickLinkTimings()
    {
        LinkTimings t;
        t.replyTimeout = 250ms;
        t.connectSettle = 0ms;
        t.busyClaimWait = 100ms;
        t.modeRetryPause = 20ms;
        t.modeAttempts = 3;
        t.portRefresh = 40ms;
        return t;
    }

    void SetUp() override
    {
        ShellFixture::SetUp();
        ports = std::make_shared<FakeMidiPorts>();
        closeAllowedCalls.clear();
        closing = {};
        ports->addInput (inputName);
        ports->addOutput (outputName);
        keyboard = std::make_unique<SimulatedKeyboard> (*ports, outputName, inputName);

        for (int i = 0; i < MultiBank::capacity; ++i)
            keyboard->setMulti (i, KeyboardTesting::keyboardMulti (i));

        keyboard->setGlobal (KeyboardTesting::keyboardGlobal());
    }

    void TearDown() override
    {
        boxes.reset();
        main.reset();

        if (keyboard != nullptr)
        {
            EXPECT_THAT (keyboard->surprises(), testing::IsEmpty());
        }

        keyboard.reset();
        ShellFixture::TearDown();
    }

    // A new keyboard and ports for the next case of a table.
    void freshRig()
    {
        TearDown();
        SetUp();
    }

    // Looked at when no keyboard is listed.
    juce::File sequencerDevice { "/dev/snd/seq" };

    void useTestTimings (ShellPlatform& p) const
    {
        p.timings.progressStallMs = stallMs;
        p.linkTimings = linkTimings;
        p.sequencerDevice = sequencerDevice;
    }

    MainComponent& startShell (bool developMode = false)
    {
        boxes.reset();
        start (developMode, [this] (ShellPlatform& p) { useTestTimings (p); });
        return watchTheWindow();
    }

    // The window just started shown, its closing and its boxes noted.
    MainComponent& watchTheWindow()
    {
        main->setCloseAllowed = [this] (bool allowed) { noteCloseAllowed (allowed); };
        main->setVisible (true);
        boxes = std::make_unique<MessageBoxes> (*main);
        return *main;
    }

    // What the window tells its main window about closing.
    void noteCloseAllowed (bool allowed)
    {
        closeAllowedCalls.push_back (allowed);
        closing.note (allowed);
    }

    // Until the window has allowed closing again more often than `since`
    // times: a mode change or a transfer has come to its end.
    bool waitForClosingAllowedAgain (int since, int timeoutMs = 20000)
    {
        return pumpMessagesUntil ([&] { return closing.endsSeen() > since; }, timeoutMs);
    }

    // The ports the editor lists, as the link lists them.
    virtual MidiPortLayer& listedPorts()                  { return *ports; }

    // The link's index of that output: the ports' order, as the link took it
    // at its last refresh.
    int outputIndexOf (const juce::String& name)
    {
        const auto outputs = listedPorts().availableOutputs();

        for (int i = 0; i < outputs.size(); ++i)
            if (outputs.getReference (i).name == name)
                return i;

        return -1;
    }

    // Connected to that output, and through the connection's own change to Edit Mode.
    bool connectTo (const juce::String& name, int timeoutMs = 20000)
    {
        const int before = closing.endsSeen();
        return main->connectDevice (outputIndexOf (name)) && waitForClosingAllowedAgain (before, timeoutMs);
    }

    // Connected, and through the connection's own change to Edit Mode.
    MainComponent& startConnected (bool developMode = false)
    {
        startShell (developMode);
        EXPECT_TRUE (connectTo (outputName));
        closeAllowedCalls.clear();
        boxes->shown.clear();
        return *main;
    }

    // A press on the Device button, the scripted choice, the menu's action.
    void chooseFromDeviceMenu (int item)
    {
        dialogs->choose (item);
        auto* button = dynamic_cast<CustomImageButton*> (main->getComponentAt (295, 29));
        ASSERT_NE (button, nullptr);
        ASSERT_EQ (button->getText(), "Device");
        button->mouseDown (SyntheticMouse::at (*button, { 5.0f, 5.0f }));
        button->mouseUp (SyntheticMouse::at (*button, { 5.0f, 5.0f }));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return dialogs->exhausted(); }));
    }

    // The progress box gone and a result shown.
    bool waitForTransferEnd (int timeoutMs = 30000)
    {
        return pumpMessagesUntil ([&] { return ShellTesting::progressBoxOf (*main) == nullptr && ! boxes->shown.isEmpty(); },
                                  timeoutMs);
    }

    // Whether the link is up, as the user finds it: the Device menu holds
    // its transfers only while the keyboard is connected.
    bool deviceMenuShowsConnected()
    {
        chooseFromDeviceMenu (-1);
        return ! dialogs->asked.empty() && dialogs->asked.back().kind == "menu"
            && dialogs->asked.back().detail.contains ("Receive Global Settings");
    }

    // The link is free as the user finds it: connected again, the keyboard
    // hears the connection's change to Edit Mode and no warning says the
    // link is busy.
    void expectTheLinkFree()
    {
        const int edits = keyboard->countOf (Heard::edit);
        boxes->shown.clear();
        ASSERT_TRUE (connectTo (outputName));
        EXPECT_EQ (keyboard->countOf (Heard::edit), edits + 1) << "the link was busy";
        EXPECT_FALSE (boxes->shown.joinIntoString ("|").contains ("busy")) << boxes->shown.joinIntoString ("|");
    }

    // The connect dialog opened from the Device menu; nullptr if it did not open.
    ConnectComponent* openConnectDialog()
    {
        chooseFromDeviceMenu (0);
        return ShellTesting::connectDialogOf (*main);
    }

    // The keyboard's candidates, as a connect dialog lists them: dialogs are
    // opened and closed again until one lists so many (one with the connected
    // port chosen keeps the list it took first).
    bool candidatesListed (int count, int timeoutMs = 20000)
    {
        return pumpMessagesUntil ([&]
        {
            auto* dialog = openConnectDialog();

            if (dialog == nullptr)
                return false;

            auto& box = dialog->getDeviceBox();
            const bool listed = pumpMessagesUntil ([&] { return box.getNumItems() == count; }, 200);
            dialog->getCloseButton().onClick();
            return listed;
        }, timeoutMs);
    }

    juce::String shownMessage() const
    {
        auto* overlay = ShellTesting::boxOverlayOf (*main);
        return overlay != nullptr && overlay->getContent() != nullptr ? overlay->getContent()->getMessage() : juce::String();
    }

    void pressOk()
    {
        ASSERT_NE (ShellTesting::boxOverlayOf (*main), nullptr);
        ASSERT_NE (ShellTesting::boxOverlayOf (*main)->getContent(), nullptr);
        auto& ok = ShellTesting::boxOverlayOf (*main)->getContent()->getOkButton();
        ok.mouseDown (SyntheticMouse::at (ok, { 5.0f, 5.0f }));
        pumpMessages (5);
    }

    void pressCancel()
    {
        auto* box = ShellTesting::progressBoxOf (*main);
        ASSERT_NE (box, nullptr);
        box->getCancelButton().triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([box] { return ! box->isWatching(); }));
    }

    // Runs the message loop until the keyboard heard so many of these messages.
    bool pumpUntilHeard (Heard heard, int count, int timeoutMs = 20000)
    {
        return pumpMessagesUntil ([&] { return keyboard->countOf (heard) >= count; }, timeoutMs);
    }

    void addFaults (const std::vector<Fault>& faults)
    {
        for (const auto& f : faults)
            keyboard->addFault (f);
    }

    // Faults counted from the messages the keyboard heard so far.
    void addFaultsFromNow (std::vector<Fault> faults)
    {
        for (auto& f : faults)
            f.first += keyboard->countOf (f.on);

        addFaults (faults);
    }
};
