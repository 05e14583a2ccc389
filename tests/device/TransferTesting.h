#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "device/LinkTexts.h"
#include "support/MessageLoop.h"
#include "support/device/Hex.h"
#include "support/device/KeyboardRig.h"

using Fault = SimulatedKeyboard::Fault;
using Heard = SimulatedKeyboard::Heard;
using FaultKind = SimulatedKeyboard::Fault::Kind;
using Report = LinkReports::Report;
using ReportKind = LinkReports::Kind;
using namespace std::chrono_literals;

// The results a transfer reports.
inline const char* const ok = LinkText::ok;
inline const char* const busy = LinkText::busyCancelled;

// "req hdr p0*3 eof" -> { "req", "hdr", "p0", "p0", "p0", "eof" }
inline std::vector<std::string> tokens (const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in (text);
    std::string word;

    while (in >> word)
    {
        const auto star = word.find ('*');
        const auto times = star == std::string::npos ? 1 : std::stoi (word.substr (star + 1));

        for (int i = 0; i < times; ++i)
            out.push_back (word.substr (0, star));
    }

    return out;
}

inline std::string packets (int from, int to)
{
    std::string out;

    for (int k = from; k < to; ++k)
        out += " p" + std::to_string (k);

    return out;
}

inline std::vector<int> range (int from, int to)
{
    std::vector<int> out;

    for (int v = from; v < to; ++v)
        out.push_back (v);

    return out;
}

inline MidiBytes patternedMulti (int seed, const std::string& name)
{
    MidiBytes multi (8192);

    for (size_t i = 0; i < multi.size(); ++i)
        multi[i] = static_cast<uint8_t> (i * 13 + static_cast<size_t> (seed) * 101 + i / 97);

    std::fill (multi.begin() + 16, multi.begin() + 32, 0);
    std::copy (name.begin(), name.end(), multi.begin() + 16);
    return multi;
}

inline MidiBytes patternedGlobal (int seed)
{
    MidiBytes global (4096);

    for (size_t i = 0; i < global.size(); ++i)
        global[i] = static_cast<uint8_t> (i * 29 + static_cast<size_t> (seed));

    std::copy_n ("GLB ", 4, global.begin());
    return global;
}

inline double millisecondsBetween (std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double, std::milli> (to - from).count();
}

// A simulated keyboard on fake ports; the test fails on anything the keyboard
// did not expect.
class RigTest : public testing::Test
{
protected:
    RigTest (const juce::String& outputName, const juce::String& inputName) : rig (outputName, inputName) {}

    void TearDown() override
    {
        rig.device.reset();
        EXPECT_THAT (rig.keyboard.surprises(), testing::IsEmpty());
    }

    KeyboardRig rig;
};

// A keyboard on a port without "QZ61_" in its name: the keep-alive runs.
class OrdinaryPortTest : public RigTest
{
protected:
    OrdinaryPortTest() : RigTest ("QZ61 MIDI OUT", "QZ61 MIDI IN") {}
};

// A link connected to a keyboard on a "QZ61_" port (no keep-alive).
class LinkTest : public RigTest
{
protected:
    LinkTest() : RigTest ("QZ61_Editor OUT", "QZ61_Editor IN") {}

    void SetUp() override
    {
        ASSERT_TRUE (rig.connect (timings()));
    }

    virtual LinkTimings timings()    { return KeyboardRig::quickTimings(); }

    // A reply time-out long enough that a wait ended by something else (an
    // answer, a cancel, an unplugged port) is told from one that ran out,
    // however busy the machine.
    static constexpr std::chrono::milliseconds patientReplyTimeout { 2000 };

    void reconnectWithPatientReplies()
    {
        auto t = timings();
        t.replyTimeout = patientReplyTimeout;
        rig.device.reset();
        ASSERT_TRUE (rig.connect (t));
    }

    void addFaults (const std::vector<Fault>& faults)
    {
        for (const auto& f : faults)
            rig.keyboard.addFault (f);
    }

    // Calls the function from another thread once the keyboard heard so many of these messages.
    std::thread whenHeard (Heard heard, int count, std::function<void()> action)
    {
        return std::thread ([this, heard, count, action = std::move (action)]
        {
            if (rig.keyboard.waitFor (heard, count, 30s))
                action();
        });
    }

    // What the keyboard heard, once it heard as many messages as expected (the
    // last message of a transfer may still be on its way when the transfer returns).
    std::vector<std::string> heardLog (const std::vector<std::string>& expected)
    {
        rig.keyboard.waitForMessages (expected.size(), 10s);
        return rig.keyboard.log();
    }

    std::vector<MidiBytes> sentMatching (const std::string& token)
    {
        std::vector<MidiBytes> out;
        const auto log = rig.keyboard.log();
        const auto sent = rig.ports.sentMessages();

        for (size_t i = 0; i < log.size() && i < sent.size(); ++i)
            if (log[i] == token)
                out.push_back (sent[i].bytes);

        return out;
    }
};
