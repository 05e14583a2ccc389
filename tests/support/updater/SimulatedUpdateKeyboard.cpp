/*
 * Simulates an update-mode keyboard for tests, over 64-byte HID reports. writeReport rebuilds
 * request packets from reports. handlePacket routes each packet to block-data handling, the
 * selected flash chip or the keyboard's own commands. reply splits each answer into queued reports
 * that readReport hands out. A handshake selects the chip (none, NOR or serial), and the keyboard
 * keeps its own byte memory for blocks addressed from blockBase. Methods that touch state take the
 * mutex. Faults keyed by reply number can drop, change, shorten or delay replies. Anything
 * off-script goes to the unexpected handler, by default a gtest failure.
 */
#include "support/updater/SimulatedUpdateKeyboard.h"

#include "core/UpdateProtocol.h"
#include "support/updater/SimulatedNorFlash.h"
#include "support/updater/SimulatedSerialFlash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace
{
std::uint32_t le32 (const std::uint8_t* p)
{
    return std::uint32_t (p[0]) | std::uint32_t (p[1]) << 8 | std::uint32_t (p[2]) << 16 | std::uint32_t (p[3]) << 24;
}

void putLe32 (std::uint8_t* p, std::uint32_t v)
{
    // Writes v little-endian, so 0x00010203 becomes 03 02 01 00.
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t (v >> (8 * i));
}

// The most a reply read may wait: a simulated keyboard never blocks for ever.
constexpr int longestWaitMs = 10000;
} // namespace

// The keyboard's own memory starts erased at 0xFF; unexpected events fail the running test unless
// onUnexpected replaces the handler.
SimulatedUpdateKeyboard::SimulatedUpdateKeyboard (std::size_t memorySize, std::uint32_t base)
    : unexpectedHandler ([] (const std::string& what) { ADD_FAILURE() << "simulated keyboard: " << what; }),
      flash (memorySize, 0xFF),
      blockBase (base)
{
}

SimulatedUpdateKeyboard::~SimulatedUpdateKeyboard() = default;

template <typename Chip, typename Layout>
void SimulatedUpdateKeyboard::attach (std::unique_ptr<Chip>& slot, Layout layout)
{
    std::lock_guard g (lock);
    // Compared before reassignment, because the assignment destroys the old chip that chip may
    // point at.
    const bool selected = chip != nullptr && chip == slot.get();
    // Chip replies and complaints go through the keyboard, so they join the same report queue and
    // fault numbering.
    slot = std::make_unique<Chip> (std::move (layout), [this] (auto packet) { reply (std::move (packet)); },
                                   [this] (const std::string& what) { unexpected (what); });
    // A new chip takes on the current busy-read setting.
    slot->setBusyReadsPerErase (busyReads);

    // A chip replaced while selected stays selected.
    if (selected)
        chip = slot.get();
}

void SimulatedUpdateKeyboard::attachNorFlash (NorFlashLayout layout)       { attach (norFlash, std::move (layout)); }
void SimulatedUpdateKeyboard::attachSerialFlash (SerialFlashLayout layout) { attach (serialFlash, std::move (layout)); }

std::vector<SimulatedFlashChip*> SimulatedUpdateKeyboard::chips() const
{
    std::vector<SimulatedFlashChip*> found;

    // The NOR chip comes first when both are attached.
    for (SimulatedFlashChip* c : { static_cast<SimulatedFlashChip*> (norFlash.get()), static_cast<SimulatedFlashChip*> (serialFlash.get()) })
        if (c != nullptr)
            found.push_back (c);

    return found;
}

void SimulatedUpdateKeyboard::setBusyReadsPerErase (int reads)
{
    std::lock_guard g (lock);
    busyReads = reads;

    for (auto* c : chips())
        c->setBusyReadsPerErase (reads);
}

void SimulatedUpdateKeyboard::setReportedFlashSize (std::uint32_t size)
{
    std::lock_guard g (lock);

    if (serialFlash != nullptr)
        serialFlash->setReportedSize (size);
}

void SimulatedUpdateKeyboard::corruptDataChunk (int n)
{
    std::lock_guard g (lock);

    // Chunk numbers are per chip, counted from 1 over each chip's own data packets.
    for (auto* c : chips())
        c->corruptChunk (n);
}

std::vector<int> SimulatedUpdateKeyboard::readTimeouts() const { std::lock_guard g (lock); return timeouts; }

std::vector<std::uint16_t> SimulatedUpdateKeyboard::norMemory() const
{
    std::lock_guard g (lock);
    // A copy is returned under the lock, empty when no chip of that kind is attached.
    return norFlash != nullptr ? norFlash->memory() : std::vector<std::uint16_t>();
}

std::vector<std::uint8_t> SimulatedUpdateKeyboard::serialMemory() const
{
    std::lock_guard g (lock);
    return serialFlash != nullptr ? serialFlash->memory() : std::vector<std::uint8_t>();
}

std::map<std::uint32_t, int> SimulatedUpdateKeyboard::norErases() const
{
    std::lock_guard g (lock);
    return norFlash != nullptr ? norFlash->erases() : std::map<std::uint32_t, int>();
}

std::map<std::uint32_t, int> SimulatedUpdateKeyboard::serialErases() const
{
    std::lock_guard g (lock);
    return serialFlash != nullptr ? serialFlash->erases() : std::map<std::uint32_t, int>();
}

void SimulatedUpdateKeyboard::setAttachedDevices (int count)            { std::lock_guard g (lock); attached = count; }
void SimulatedUpdateKeyboard::setIds (std::uint16_t v, std::uint16_t p) { std::lock_guard g (lock); vendorId = v; productId = p; }
void SimulatedUpdateKeyboard::denyAccess (std::string node)             { std::lock_guard g (lock); deniedNode = std::move (node); }
// Replies are numbered from 1 over the keyboard's life; clearRecord does not reset the numbering.
void SimulatedUpdateKeyboard::dropReply (int n)                         { std::lock_guard g (lock); faults[n].drop = true; }
void SimulatedUpdateKeyboard::delayReply (int n)                        { std::lock_guard g (lock); faults[n].delay = true; }
// Once this many packets have arrived, the last one is recorded but not handled.
void SimulatedUpdateKeyboard::unplugAfterPacket (int n)                 { std::lock_guard g (lock); unplugAfter = n; }
void SimulatedUpdateKeyboard::setBlockBase (std::uint32_t base)         { std::lock_guard g (lock); blockBase = base; }

void SimulatedUpdateKeyboard::changeReplyByte (int n, std::size_t index, std::uint8_t value)
{
    std::lock_guard g (lock);
    faults[n].changes[index] = value;
}

void SimulatedUpdateKeyboard::shortenReply (int n, std::size_t length)
{
    std::lock_guard g (lock);
    faults[n].length = length;
}

void SimulatedUpdateKeyboard::onUnexpected (std::function<void (const std::string&)> handler)
{
    std::lock_guard g (lock);
    unexpectedHandler = std::move (handler);
}

std::vector<std::uint8_t> SimulatedUpdateKeyboard::memory() const               { std::lock_guard g (lock); return flash; }
std::vector<std::vector<std::uint8_t>> SimulatedUpdateKeyboard::packets() const { std::lock_guard g (lock); return received; }
std::vector<int> SimulatedUpdateKeyboard::finishStatuses() const                { std::lock_guard g (lock); return finishes; }
int SimulatedUpdateKeyboard::reportsReceived() const                            { std::lock_guard g (lock); return reportCount; }
int SimulatedUpdateKeyboard::exitCount() const                                  { std::lock_guard g (lock); return exits; }
bool SimulatedUpdateKeyboard::isOpen() const                                    { std::lock_guard g (lock); return opened; }

// Clears only the logs; report count, exit count, reply numbering and memory are kept.
void SimulatedUpdateKeyboard::clearRecord()
{
    std::lock_guard g (lock);
    received.clear();
    finishes.clear();
    timeouts.clear();
}

void SimulatedUpdateKeyboard::unexpected (const std::string& what)
{
    unexpectedHandler (what);
}

//==============================================================================
int SimulatedUpdateKeyboard::countDevices (std::uint16_t v, std::uint16_t p)
{
    std::lock_guard g (lock);
    // An id of 0 matches any; a match yields the scripted number of attached devices.
    const bool matches = (v == 0 || v == vendorId) && (p == 0 || p == productId);
    return matches && present() ? attached : 0;
}

std::vector<std::string> SimulatedUpdateKeyboard::devicesWithoutAccess (std::uint16_t v, std::uint16_t p)
{
    // countDevices takes the lock itself, so it runs before this method takes it.
    const auto count = countDevices (v, p);
    std::lock_guard g (lock);
    // Every matching device is reported under the same denied node; an empty node means none is
    // denied.
    return deniedNode.empty() ? std::vector<std::string>() : std::vector<std::string> (static_cast<std::size_t> (count), deniedNode);
}

bool SimulatedUpdateKeyboard::openDevice (std::uint16_t v, std::uint16_t p)
{
    std::lock_guard g (lock);

    // Opening needs exact ids, not wildcards, and fails while a node is denied.
    if (v != vendorId || p != productId || ! present() || ! deniedNode.empty())
        return false;

    opened = true;
    return true;
}

void SimulatedUpdateKeyboard::closeDevice()
{
    std::lock_guard g (lock);
    opened = false;
    // Closing drops partial requests and unread replies and ends any block or chip data exchange,
    // so the next connection starts with a command.
    incoming.clear();
    outgoing.clear();
    receivingBlock = false;

    for (auto* c : chips())
        c->abandonExchange();
}

void SimulatedUpdateKeyboard::exit()
{
    std::lock_guard g (lock);
    ++exits;
}

bool SimulatedUpdateKeyboard::writeReport (const std::uint8_t* report, std::size_t size)
{
    std::lock_guard g (lock);

    if (! opened || ! present())
        return false;

    ++reportCount;

    // A malformed report is counted and reported, yet the write still returns true.
    if (size != 64 || report[0] != 0x51)
    {
        unexpected ("a report of " + std::to_string (size) + " bytes with id " + std::to_string (report[0]));
        return true;
    }

    // Request reports carry the packet's total length first, then the offset.
    const auto total = le32 (report + 1);
    const auto offset = le32 (report + 5);

    // Offset 0 starts a packet; a half-built one is reported and discarded.
    if (offset == 0)
    {
        if (! incoming.empty())
            unexpected ("a new packet before the last one was complete");

        incoming.clear();
        incomingTotal = total;
    }
    else if (offset != incoming.size() || total != incomingTotal)
    {
        // A later report must continue exactly where the buffer ends, with the same total;
        // otherwise the partial packet is dropped.
        unexpected ("a report out of sequence: offset " + std::to_string (offset) + ", total " + std::to_string (total));
        incoming.clear();
        return true;
    }

    if (total == 0)
    {
        unexpected ("a packet of length 0");
        return true;
    }

    // Each report carries up to 55 bytes after the id and two 32-bit fields; a 120-byte packet
    // uses reports at offsets 0, 55 and 110, the last holding 10 bytes.
    const auto n = std::min<std::uint32_t> (55, total - offset);
    incoming.insert (incoming.end(), report + 9, report + 9 + n);

    if (incoming.size() == incomingTotal)
    {
        const auto packet = std::move (incoming);
        incoming.clear();
        received.push_back (packet);

        // Once the packet count reaches unplugAfter, the packet is recorded but not handled, and
        // queued replies are dropped.
        if (unplugAfter > 0 && static_cast<int> (received.size()) >= unplugAfter)
        {
            unplugged = true;
            outgoing.clear();
            return true;
        }

        handlePacket (packet);
    }

    return true;
}

int SimulatedUpdateKeyboard::readReport (std::uint8_t* report, std::size_t capacity, int timeoutMs)
{
    std::unique_lock g (lock);

    if (! opened || ! present())
        return -1;

    // Each read's timeout is logged, including reads refused below.
    timeouts.push_back (timeoutMs);

    if (timeoutMs < 0 || timeoutMs > longestWaitMs)
    {
        unexpected ("a read that may wait for ever");
        return -1;
    }

    // A delayed reply makes exactly one read time out before it is delivered; with nothing queued,
    // the read times out as well.
    if (outgoing.empty() || outgoing.front().late)
    {
        if (! outgoing.empty())
            outgoing.front().late = false;

        // The lock is released before sleeping, so other calls can proceed during the wait.
        g.unlock();
        std::this_thread::sleep_for (std::chrono::milliseconds (timeoutMs));
        return 0;
    }

    const auto next = outgoing.front().bytes;
    outgoing.pop_front();
    // A buffer smaller than the report receives a truncated copy, and the rest of that report is
    // lost.
    const auto n = std::min (capacity, next.size());
    std::memcpy (report, next.data(), n);
    return static_cast<int> (n);
}

//==============================================================================
void SimulatedUpdateKeyboard::reply (std::vector<std::uint8_t> packet)
{
    // Replies are numbered from 1 to match the fault table.
    const auto number = ++replyCount;
    bool late = false;

    if (const auto fault = faults.find (number); fault != faults.end())
    {
        if (fault->second.drop)
            packet.clear();

        for (const auto& [index, value] : fault->second.changes)
            if (index < packet.size())
                packet[index] = value;

        // The reply is cut to the scripted length when that is shorter.
        packet.resize (std::min (packet.size(), fault->second.length));

        late = fault->second.delay;

        // The computer gives up on the exchange: expect a new command.
        receivingBlock = false;
    }

    // Reply reports carry the offset first, then the packet's total length.
    const auto total = static_cast<std::uint32_t> (packet.size());

    // Each report is 0x51, offset, total, then up to 55 bytes; a dropped (empty) reply queues no
    // report at all.
    for (std::uint32_t offset = 0; offset < total; offset += 55)
    {
        // Only the first report of a delayed reply carries the late mark.
        QueuedReport queued { {}, late && offset == 0 };
        queued.bytes[0] = 0x51;
        putLe32 (queued.bytes.data() + 1, offset);
        putLe32 (queued.bytes.data() + 5, total);
        const auto n = std::min<std::uint32_t> (55, total - offset);
        std::memcpy (queued.bytes.data() + 9, packet.data() + offset, n);
        outgoing.push_back (queued);
    }
}

void SimulatedUpdateKeyboard::handlePacket (const std::vector<std::uint8_t>& packet)
{
    // Four-byte handshake and finish packets belong to the keyboard itself unless a chip is
    // waiting for data.
    const bool common = packet.size() == 4 && (packet[0] == 0x01 || packet[0] == 0x09);

    // Block data takes precedence; next comes a chip that is awaiting data or given a non-common
    // packet; everything else goes to the keyboard.
    if (receivingBlock)
        handleBlockData (packet);
    else if (chip != nullptr && (chip->awaitingData() || ! common))
        chip->handlePacket (packet);
    else
        handleCommand (packet);
}

void SimulatedUpdateKeyboard::selectChip (std::uint8_t chipType)
{
    // Type 2 uses the keyboard's own memory; types 1 and 3 need that chip attached; an unknown
    // type keeps the previous selection.
    if (chipType == 2)
        chip = nullptr;
    else if (chipType == 1 && norFlash != nullptr)
        chip = norFlash.get();
    else if (chipType == 3 && serialFlash != nullptr)
        chip = serialFlash.get();
    else
        unexpected ("a handshake for chip type " + std::to_string (chipType));
}

void SimulatedUpdateKeyboard::handleCommand (const std::vector<std::uint8_t>& packet)
{
    const auto command = packet[0];
    const auto size = packet.size();

    if (command == 0x01 && size == 4)
    {
        if (packet[1] != keyflash::protocol::handshakeCode[0] || packet[2] != keyflash::protocol::handshakeCode[1])
            unexpected ("a handshake with a wrong code");
        else
            selectChip (packet[3]);

        // The handshake is answered with 0xF1 even when it was wrong.
        reply ({ 0xF1 });
    }
    else if (command == 0x07 && size == 12)
    {
        const auto offset = le32 (packet.data() + 1);
        const auto length = std::uint32_t (packet[5] | packet[6] << 8);
        // A length of 0 means 65536 bytes.
        blockRemaining = length == 0 ? 65536u : length;
        blockExpectedSum = std::uint32_t (packet[7] | packet[8] << 8);
        // Offsets are relative to blockBase, so base 0x8000 and offset 0x100 write at 0x8100.
        blockAddress = std::uint64_t (blockBase) + offset;
        blockSum = 0;

        if (packet[9] != 0 || packet[10] != 0 || packet[11] != 0)
            unexpected ("a data header with non-zero reserved bytes");

        if (blockAddress + blockRemaining > flash.size())
            unexpected ("a block outside the flash memory");

        // Block mode starts even after a complaint; handleBlockData skips bytes that fall outside
        // the memory.
        receivingBlock = true;
        reply (packet);
    }
    else if (command == 0x08 && size == 10)
    {
        const std::uint64_t address = le32 (packet.data() + 1);
        const std::uint64_t length = le32 (packet.data() + 5);
        std::uint32_t sum = 0;

        if (address + length > flash.size())
            unexpected ("a checksum query outside the flash memory");
        else
            for (auto i = address; i < address + length; ++i)
                sum += flash[i];

        // The same layout as the chips' checksum reply: nine echoed bytes, then the low 16 bits of
        // the sum.
        auto answer = std::vector<std::uint8_t> (packet.begin(), packet.begin() + 9);
        answer.push_back (std::uint8_t (sum));
        answer.push_back (std::uint8_t (sum >> 8));
        reply (answer);
    }
    else if (command == 0x09 && size == 4)
    {
        // The finish status byte is logged before the packet is echoed.
        finishes.push_back (packet[1]);
        reply (packet);
    }
    else
    {
        unexpected ("a packet of " + std::to_string (size) + " bytes starting with " + std::to_string (command));
    }
}

void SimulatedUpdateKeyboard::handleBlockData (const std::vector<std::uint8_t>& packet)
{
    // Block data arrives in 64-byte packets, the last holding exactly what remains, so a 150-byte
    // block takes 64, 64 and 22; a bad packet ends the block.
    if (packet.size() > 64 || packet.size() > blockRemaining || (packet.size() < 64 && packet.size() != blockRemaining))
    {
        unexpected ("a data packet of " + std::to_string (packet.size()) + " bytes with "
                    + std::to_string (blockRemaining) + " bytes of the block to come");
        receivingBlock = false;
        return;
    }

    for (const auto byte : packet)
    {
        // Bytes past the memory are dropped but still counted and summed.
        if (blockAddress < flash.size())
            flash[blockAddress] = byte;

        ++blockAddress;
        blockSum += byte;
    }

    blockRemaining -= static_cast<std::uint32_t> (packet.size());

    if (blockRemaining > 0)
        return;

    receivingBlock = false;

    // The sum is compared in 16 bits; the acknowledgements are sent even when it does not match.
    if ((blockSum & 0xFFFFu) != blockExpectedSum)
        unexpected ("a block whose bytes do not add up to its header's sum");

    // Two acknowledgements, the same pair the parallel chip sends after its data.
    reply ({ 0xF4 });
    reply ({ 0xD4 });
}
