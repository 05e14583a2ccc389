#pragma once

#include "ShellTesting.h"

#include "SyntheticMouse.h"
#include "shell/connect/ConnectComponent.h"
#include "shell/overlay/MyAlertWindow.h"
#include "shell/overlay/MyWindow.h"
#include "shell/overlay/ProcessComponent.h"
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
    int stallMs = 3000;
    LinkTimings linkTimings = quickLinkTimings();
    ShellTimings portTimings = quickPortTimings();

    static ShellTimings quickPortTimings()
    {
        ShellTimings t;
        t.portListRefreshMs = 40;
        t.connectDialogTickMs = 20;
        return t;
    }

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
        p.timings.portListRefreshMs = portTimings.portListRefreshMs;
        p.timings.connectDialogTickMs = portTimings.connectDialogTickMs;
        p.timings.modeChangeJobWaitMs = portTimings.modeChangeJobWaitMs;
        p.linkTimings = linkTimings;
        p.sequencerDevice = sequencerDevice;
    }

    MainComponent& startShell (bool developMode = false)
    {
        boxes.reset();
        start (developMode, [this] (ShellPlatform& p) { useTestTimings (p); });
        main->setVisible (true);
        boxes = std::make_unique<MessageBoxes> (*main);
        return *main;
    }

    int outputIndexOf (const juce::String& name) const    { return outputIndexOf (*main, name); }

    static int outputIndexOf (MainComponent& component, const juce::String& name)
    {
        auto& device = component.getDevice();

        for (int i = 0; i < device.outputCount(); ++i)
            if (device.portEntry (i, false)->portInfo.name == name)
                return i;

        return -1;
    }

    // Connected, and through the connection's own change to Edit Mode.
    MainComponent& startConnected (bool developMode = false)
    {
        startShell (developMode);
        EXPECT_TRUE (main->connectDevice (outputIndexOf (outputName)));
        EXPECT_TRUE (waitForModeChanges (1));
        closeAllowedCalls.clear();
        boxes->shown.clear();
        return *main;
    }

    // Until so many mode changes have come to their end since the start.
    bool waitForModeChanges (int count, int timeoutMs = 20000)
    {
        return pumpMessagesUntil ([&] { return main->getModeChangesEnded() >= count; }, timeoutMs);
    }

    // A press on the Device button, the scripted choice, the menu's action.
    void chooseFromDeviceMenu (int item)
    {
        dialogs->choose (item);
        auto* button = dynamic_cast<CustomImageButton*> (main->getComponentAt (225, 29));
        ASSERT_NE (button, nullptr);
        ASSERT_EQ (button->getText(), "Device");
        button->mouseDown (SyntheticMouse::at (*button, { 5.0f, 5.0f }));
        button->mouseUp (SyntheticMouse::at (*button, { 5.0f, 5.0f }));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return dialogs->exhausted(); }));
    }

    bool waitForTransferEnd (int timeoutMs = 30000)
    {
        return pumpMessagesUntil ([&] { return ! main->isTransferRunning(); }, timeoutMs)
            && pumpMessagesUntil ([&] { return ! boxes->shown.isEmpty(); }, timeoutMs);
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
