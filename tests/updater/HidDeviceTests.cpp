/*
 * Tests how HidDevice cuts packets into 64-byte reports and joins them again. The first tests run
 * against ScriptedTransport, which records the reports written and hands out queued ones. The last
 * three run against SimulatedUpdateKeyboard to check device counting, read timeouts and
 * unplugging. A written report is 0x51, then the packet's total length at byte 1 and the chunk's
 * offset at byte 5, both little-endian, then up to 55 payload bytes from byte 9 with zero padding.
 * Replies built by queueReply put the offset at byte 1 and the total at byte 5. Read accepts a
 * reply only if its offsets run on from 0 and its total fits the caller's buffer.
 */
#include "core/HidDevice.h"
#include "support/updater/SimulatedUpdateKeyboard.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <deque>
#include <numeric>
#include <vector>

using namespace keyflash;
using namespace std::chrono_literals;

namespace
{
using Report = std::array<std::uint8_t, 64>;

// Records the reports written and hands out scripted ones, nothing more.
class ScriptedTransport final : public HidTransport
{
public:
    // written keeps a copy of each report that was accepted. toRead is served front first.
    // failWriteAt is the number of reports already written at which the next write fails, and -1
    // means no write fails. devices is what countDevices returns.
    std::vector<Report> written;
    std::deque<Report> toRead;
    int failWriteAt = -1;
    int devices = 1;

    int countDevices (std::uint16_t, std::uint16_t) override { return devices; }
    bool openDevice (std::uint16_t, std::uint16_t) override  { return true; }
    void closeDevice() override {}
    void exit() override {}

    bool writeReport (const std::uint8_t* report, std::size_t size) override
    {
        // Every report HidDevice hands to the transport must be a full 64 bytes.
        EXPECT_EQ (size, 64u);

        // With failWriteAt = 1 the first report is kept and the second is refused, and the refused
        // one is not recorded.
        if (static_cast<int> (written.size()) == failWriteAt)
            return false;

        Report copy {};
        std::copy (report, report + 64, copy.begin());
        written.push_back (copy);
        return true;
    }

    int readReport (std::uint8_t* report, std::size_t capacity, int) override
    {
        if (toRead.empty())
            return 0;

        // Only capacity bytes are copied, but 64 is always returned. An empty queue returns 0,
        // which the "nothing arrives" case expects Read to treat as no reply. The timeout argument
        // is ignored.
        std::copy (toRead.front().begin(), toRead.front().begin() + static_cast<long> (capacity), report);
        toRead.pop_front();
        return 64;
    }

    // A reply report: the offset first, then the total.
    void queueReply (std::uint32_t offset, std::uint32_t total, std::vector<std::uint8_t> chunk)
    {
        Report r {};
        r[0] = 0x51;
        for (int i = 0; i < 4; ++i)
        {
            r[static_cast<std::size_t> (1 + i)] = static_cast<std::uint8_t> (offset >> (8 * i));
            r[static_cast<std::size_t> (5 + i)] = static_cast<std::uint8_t> (total >> (8 * i));
        }
        // The chunk starts at byte 9, and the bytes after it stay zero.
        std::copy (chunk.begin(), chunk.end(), r.begin() + 9);
        toRead.push_back (r);
    }

    // A whole reply packet, framed.
    void queuePacket (const std::vector<std::uint8_t>& packet)
    {
        const auto total = static_cast<std::uint32_t> (packet.size());

        // A 60-byte packet becomes two replies, at offset 0 with 55 bytes and at offset 55 with 5
        // bytes.
        for (std::uint32_t offset = 0; offset < total; offset += 55)
            queueReply (offset, total, std::vector<std::uint8_t> (packet.begin() + offset,
                                                                  packet.begin() + std::min (total, offset + 55)));
    }
};

std::uint32_t le32 (const Report& r, std::size_t at)
{
    return std::uint32_t (r[at]) | std::uint32_t (r[at + 1]) << 8 | std::uint32_t (r[at + 2]) << 16 | std::uint32_t (r[at + 3]) << 24;
}

std::vector<std::uint8_t> counting (std::size_t size)
{
    std::vector<std::uint8_t> bytes (size);
    // The values start at 1, so packets of up to 255 bytes contain no zero and cannot be mistaken
    // for the zero padding.
    std::iota (bytes.begin(), bytes.end(), std::uint8_t (1));
    return bytes;
}

struct Link : testing::Test
{
    ScriptedTransport transport;
    // The link is built after the transport it writes to.
    HidDevice link { transport, 20ms };
};
} // namespace

//==============================================================================
TEST_F (Link, WriteCutsPacketsInto55ByteChunksWithTotalThenOffset)
{
    struct Case { std::size_t length; std::vector<std::uint32_t> offsets; };

    // 1 and 55 bytes fit one report and 56 needs two. 200 bytes needs four reports, at offsets 0,
    // 55, 110 and 165, and the last one carries 35 bytes.
    for (const auto& c : { Case { 1, { 0 } }, Case { 55, { 0 } }, Case { 56, { 0, 55 } }, Case { 200, { 0, 55, 110, 165 } } })
    {
        transport.written.clear();
        const auto packet = counting (c.length);

        ASSERT_TRUE (link.Write (packet.data(), static_cast<std::uint32_t> (packet.size())));
        ASSERT_EQ (transport.written.size(), c.offsets.size()) << c.length;

        for (std::size_t i = 0; i < c.offsets.size(); ++i)
        {
            const auto& r = transport.written[i];
            // The payload of this report, for example 200 - 165 = 35 for the last report of the
            // 200-byte case.
            const auto n = std::min<std::size_t> (55, c.length - c.offsets[i]);
            EXPECT_EQ (r[0], 0x51);
            EXPECT_EQ (le32 (r, 1), c.length);
            EXPECT_EQ (le32 (r, 5), c.offsets[i]);
            EXPECT_TRUE (std::equal (r.begin() + 9, r.begin() + 9 + static_cast<long> (n), packet.begin() + c.offsets[i]));
            EXPECT_TRUE (std::all_of (r.begin() + 9 + static_cast<long> (n), r.end(), [] (auto b) { return b == 0; }))
                << "padding of a " << c.length << "-byte packet";
        }
    }
}

TEST_F (Link, WriteOfNothingSendsNoReport)
{
    const std::uint8_t byte = 1;
    // A zero-length write fails and sends no report, not even an empty one.
    EXPECT_FALSE (link.Write (&byte, 0));
    EXPECT_TRUE (transport.written.empty());
}

TEST_F (Link, WriteStopsAtTheFirstFailedReport)
{
    // The second report fails, so Write returns false without trying a third.
    transport.failWriteAt = 1;
    const auto packet = counting (150);
    EXPECT_FALSE (link.Write (packet.data(), 150));
    EXPECT_EQ (transport.written.size(), 1u);
}

TEST_F (Link, ReadJoinsTheReportsOfOneReply)
{
    const auto reply = counting (60);
    transport.queuePacket (reply);

    // The buffer is filled with 0xEE first, so byte 60 shows that Read wrote only the reply's 60
    // bytes.
    std::vector<std::uint8_t> buffer (64, 0xEE);
    EXPECT_EQ (link.Read (buffer.data(), 64), 60u);
    EXPECT_TRUE (std::equal (reply.begin(), reply.end(), buffer.begin()));
    EXPECT_EQ (buffer[60], 0xEE);
}

TEST_F (Link, ReadTakesAReplyOnlyWhenItFitsTheBuffer)
{
    // A 12-byte reply is refused with capacity 11 and accepted with capacity 12 or 20, and Read
    // then returns 12.
    for (const auto capacity : { 11u, 12u, 20u })
    {
        transport.queuePacket (counting (12));
        std::vector<std::uint8_t> buffer (capacity);
        const auto length = link.Read (buffer.data(), capacity);

        EXPECT_EQ (length, capacity < 12 ? std::nullopt : std::optional<std::uint32_t> (12u)) << capacity;

        // A refused reply leaves its report queued, so the queue is cleared before the next
        // capacity is tried.
        transport.toRead.clear();
    }
}

TEST_F (Link, ReadRefusesRepliesThatAreIncompleteOrMalformed)
{
    struct Case { const char* what; std::function<void (ScriptedTransport&)> script; };
    const Case cases[] = {
        { "nothing arrives", [] (ScriptedTransport&) {} },
        { "first report not at offset 0", [] (ScriptedTransport& t) { t.queueReply (5, 10, { 1, 2, 3, 4, 5 }); } },
        { "total length 0", [] (ScriptedTransport& t) { t.queueReply (0, 0, {}); } },
        { "total below the offset", [] (ScriptedTransport& t) { t.queueReply (0, 0xFFFFFFF0u, { 1 }); } },
        { "broken off after the first report", [] (ScriptedTransport& t) { t.queueReply (0, 60, counting (55)); } },
        { "second report out of sequence", [] (ScriptedTransport& t) { t.queueReply (0, 60, counting (55)); t.queueReply (50, 60, counting (5)); } },
        { "too long for the buffer at the second report", [] (ScriptedTransport& t) { t.queueReply (0, 70, counting (55)); t.queueReply (55, 70, counting (15)); } },
    };

    for (const auto& c : cases)
    {
        // The queue is cleared so that reports left over from an earlier case cannot complete this
        // one.
        transport.toRead.clear();
        c.script (transport);
        std::vector<std::uint8_t> buffer (64);
        EXPECT_FALSE (link.Read (buffer.data(), 64).has_value()) << c.what;
    }
}

TEST_F (Link, EnsureConnectedOpensOnlyTheOneAttachedKeyboard)
{
    // Two attached keyboards are refused and the link stays closed.
    transport.devices = 2;
    EXPECT_FALSE (link.EnsureConnected());
    EXPECT_FALSE (link.IsOpen());

    transport.devices = 1;
    EXPECT_TRUE (link.EnsureConnected());

    // Presence is not asked again while the link is open.
    transport.devices = 2;
    // The count of 2 is ignored while the link is open. After Close it is checked again and fails.
    EXPECT_TRUE (link.EnsureConnected());

    link.Close();
    EXPECT_FALSE (link.IsOpen());
    EXPECT_FALSE (link.EnsureConnected());
}

TEST_F (Link, IdsKeepTheirLow16Bits)
{
    // 0x12348F0A keeps only 0x8F0A.
    link.SetVendorId (0x12348F0A);
    link.SetProductId (0x4702);
    EXPECT_EQ (link.GetVendorId(), 0x8F0A);
    EXPECT_EQ (link.GetProductId(), 0x4702);
}

//==============================================================================
TEST (LinkWithSimulatedKeyboard, AVendorIdOf0CountsTheKeyboardButCannotOpenIt)
{
    SimulatedUpdateKeyboard keyboard;
    HidDevice link (keyboard, 20ms);
    // With vendor id 0 the keyboard is still counted, but opening it fails.
    link.SetVendorId (0);

    EXPECT_EQ (link.GetDeviceCount(), 1);
    EXPECT_FALSE (link.EnsureConnected());
}

TEST (LinkWithSimulatedKeyboard, ASilentKeyboardTimesOutAfterTheGivenTime)
{
    SimulatedUpdateKeyboard keyboard;
    // The link's own timeout is 5000 ms, so a wait of at least 90 ms and under 2000 ms shows that
    // the 100 ms passed to Read was used. The 90 ms bound leaves room for timer slack.
    HidDevice link (keyboard, 5000ms);
    ASSERT_TRUE (link.EnsureConnected());

    std::uint8_t reply = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE (link.Read (&reply, 1, 100ms).has_value());
    const auto waited = std::chrono::steady_clock::now() - start;

    EXPECT_GE (waited, 90ms);
    EXPECT_LT (waited, 2000ms);
}

TEST (LinkWithSimulatedKeyboard, CloseReleasesTheLibraryAndAnUnpluggedKeyboardFailsEveryTransfer)
{
    SimulatedUpdateKeyboard keyboard;
    HidDevice link (keyboard, 20ms);
    ASSERT_TRUE (link.EnsureConnected());

    // Unplugging after the link is open makes both writing and reading fail.
    keyboard.setAttachedDevices (0);
    const std::uint8_t finish[] = { 0x09, 0, 0, 0 };
    std::uint8_t reply[4] {};
    EXPECT_FALSE (link.Write (finish, 4));
    EXPECT_FALSE (link.Read (reply, 4).has_value());

    link.Close();
    EXPECT_FALSE (keyboard.isOpen());
    // Close closes the device and releases the library exactly once.
    EXPECT_EQ (keyboard.exitCount(), 1);
}
