#pragma once

// The link on the framework's ports in the test machine, with recorders for
// its reports and warnings, and the checks that hold whichever way the
// simulated keyboard is attached (a sequencer client, a USB MIDI device).
#include "GuestMachine.h"
#include "GuestTimings.h"

#include "device/JuceMidiPortLayer.h"
#include "device/LinkTexts.h"
#include "device/QZ61ADevice.h"
#include "support/MessageLoop.h"
#include "support/device/Hex.h"
#include "support/device/LinkReports.h"
#include "support/device/RecordingNotifier.h"
#include "support/device/SimulatedKeyboard.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <thread>
#include <tuple>

class RealLinkFixture : public testing::Test
{
protected:
    using Heard = SimulatedKeyboard::Heard;
    using Kind = LinkReports::Kind;

    // How long a transfer on a thread of its own may take.
    explicit RealLinkFixture (int transferCeilingMs) : transferTimeoutMs (transferCeilingMs) {}

    void TearDown() override
    {
        device.reset();
    }

    // A new link (its port lists read now), connected to the named output.
    bool connect (const juce::String& outputName)
    {
        device = std::make_unique<QZ61ADevice> (ports, notifier, GuestTimings::link());
        reports.listenTo (*device);
        return connectAgain (outputName);
    }

    bool connectAgain (const juce::String& outputName)
    {
        const auto index = outputIndex (outputName);

        if (index < 0)
            return false;

        device->connectOutput (index);
        return device->getPorts().isConnected();
    }

    int outputIndex (const juce::String& name) const
    {
        for (int i = 0; i < device->getPorts().outputCount(); ++i)
            if (device->getPorts().portEntry (i, false)->portInfo.name == name)
                return i;

        return -1;
    }

    // Runs a transfer on a thread of its own, as a transfer job does,
    // while this thread runs the message loop (the port refresh).
    bool transferUntilResults (const std::function<void()>& transfer, size_t results)
    {
        std::thread job (transfer);
        const bool ended = pumpMessagesUntil ([&] { return reports.results().size() >= results; }, transferTimeoutMs);
        job.join();
        return ended;
    }

    // Each multi different from the others and from the keyboard's own.
    static MidiBytes editedMulti (const MidiBytes& multi, int index)
    {
        auto bytes = multi;

        for (size_t k = 32; k < bytes.size(); k += 13)
            bytes[k] = static_cast<uint8_t> (bytes[k] ^ (0x5A + index));

        return bytes;
    }

    // Every multi and the global block received, and sent back edited, byte for byte.
    void expectEveryBlockTravels (SimulatedKeyboard& keyboard)
    {
        // The link takes a whole global block, of which the first 128 bytes travel.
        reports.receiveGlobal (*device);
        auto globalBlock = editedMulti (keyboard.global(), 1);
        globalBlock.resize (4096, 0);
        reports.sendGlobal (*device, globalBlock.data(), 0);

        for (int i = 0; i < 128; ++i)
        {
            reports.receiveMulti (*device, i, i == 0);
            const auto edited = editedMulti (keyboard.multi (i), i);
            reports.sendMulti (*device, edited.data(), i, false);
        }

        const auto results = reports.results();
        ASSERT_EQ (results.size(), 2u + 2u * 128u);
        EXPECT_EQ (results[0].kind, Kind::globalPop);
        EXPECT_EQ (results[0].status, "ok");
        EXPECT_EQ (results[1].status, "ok");
        EXPECT_EQ (editedMulti (results[0].data, 1), keyboard.global());

        for (int i = 0; i < 128; ++i)
        {
            const auto& received = results[2 + 2 * static_cast<size_t> (i)];
            const auto& sent = results[3 + 2 * static_cast<size_t> (i)];
            ASSERT_EQ (received.status, "ok") << "multi " << i;
            ASSERT_EQ (sent.status, "ok") << "multi " << i;

            // The keyboard now holds the edited multi, the editor received the one before it.
            EXPECT_EQ (editedMulti (received.data, i), keyboard.multi (i)) << "multi " << i;
        }

        EXPECT_EQ (keyboard.blocksStored(), 129);
    }

    void expectPlayEventsGoBothWays (SimulatedKeyboard& keyboard)
    {
        using namespace std::chrono_literals;
        device->getPlayEvents().sendPlayEvent (0, 39, 100);
        device->getPlayEvents().sendPlayEvent (0, 39, 0);
        device->getPlayEvents().sendPlayEvent (1, 31, 64);
        device->getPlayEvents().sendPlayEvent (2, 5, 0);
        ASSERT_TRUE (keyboard.waitFor (Heard::playEvent, 4, 20s));

        std::vector<std::tuple<int, int, int, int>> heard;
        for (const auto& e : keyboard.playEvents())
            heard.emplace_back (e.kind, e.param, e.value, e.portKind);

        EXPECT_EQ (heard, (std::vector<std::tuple<int, int, int, int>> { { 0, 39, 100, 5 }, { 0, 39, 0, 5 }, { 1, 31, 64, 5 }, { 2, 5, 0, 5 } }));

        keyboard.sendPlayEvent (0, 40, 100);
        keyboard.sendPlayEvent (1, 1, 127);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return reports.incoming().size() >= 2; }, 20000));
        EXPECT_EQ (hex (reports.incoming()[0]), "F0 07 07 43 00 10 06 00 28 64 F7");
        EXPECT_EQ (hex (reports.incoming()[1]), "F0 07 07 43 00 10 06 01 01 7F F7");
    }

    // Multi 9 received or sent while the keyboard is pulled out once it has
    // heard so many acknowledgements (receiving) or packages: the transfer
    // ends as lost, with nothing handed over, and the link is down.
    void expectLostWhenPulledMidTransfer (SimulatedKeyboard& keyboard, bool receiving, int heardCount,
                                          const std::function<void()>& pullOut)
    {
        using namespace std::chrono_literals;
        const auto before = reports.results().size();
        const auto multi = editedMulti (keyboard.multi (9), 9);

        std::thread unplug ([&]
        {
            keyboard.waitFor (receiving ? Heard::ack : Heard::packet, heardCount, 60s);
            pullOut();
        });

        const bool ended = transferUntilResults ([&]
        {
            if (receiving)
                reports.receiveMulti (*device, 9, false);
            else
                reports.sendMulti (*device, multi.data(), 9, false);
        }, before + 1);

        unplug.join();
        ASSERT_TRUE (ended);
        const auto result = reports.results().at (before);
        EXPECT_EQ (result.status, LinkText::lost);
        EXPECT_FALSE (result.hasData);
        EXPECT_FALSE (device->getPorts().isConnected());
    }

    JuceMidiPortLayer ports;
    LinkReports reports;
    RecordingNotifier notifier;
    std::unique_ptr<QZ61ADevice> device;

private:
    const int transferTimeoutMs;
};
