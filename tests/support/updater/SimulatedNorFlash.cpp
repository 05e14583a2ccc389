/*
 * Simulates a word-addressed NOR flash whose geometry, command cycles and reserved sectors come
 * from a NorFlashLayout. handleCommand dispatches on the first byte and the size. Erase cycles are
 * collected until the layout's erase table is complete. Cycle packets are compared with packets
 * rebuilt from the layout to arm a programming mode. Data headers are validated before the base
 * class is told to expect the data. Memory starts as pseudo-random words from the layout's seed;
 * an erase fills a sector with the erased value, and programming ANDs words in, so it can only
 * clear bits.
 */
#include "support/updater/SimulatedNorFlash.h"

#include <algorithm>

std::size_t NorFlashLayout::words() const
{
    const auto n = sectorAddresses.size();
    // The last sector is taken to be as long as the one before it, so starts {0, 0x1000, 0x2000}
    // give 0x3000 words; fewer than two starts give an empty memory.
    return n < 2 ? 0 : std::size_t (sectorAddresses[n - 1]) + (sectorAddresses[n - 1] - sectorAddresses[n - 2]);
}

SimulatedNorFlash::SimulatedNorFlash (NorFlashLayout l, Reply r, Complaint c)
    : SimulatedFlashChip (std::move (r), std::move (c)), layout (std::move (l))
{
    // Two seeded bytes per word, read little-endian, so word 0 is made from bytes 0 and 1 of the
    // sequence.
    const auto old = oldFlashContent (2 * layout.words(), layout.oldContentSeed);
    words.resize (layout.words());

    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = simLe16 (old.data() + 2 * i);
}

void SimulatedNorFlash::abandonExchange()
{
    SimulatedFlashChip::abandonExchange();
    // A partly collected erase sequence is dropped as well, so the next connection starts a fresh
    // one.
    eraseSequence.clear();
}

int SimulatedNorFlash::sectorOf (std::uint64_t address) const
{
    const auto& starts = layout.sectorAddresses;

    // Addresses past the memory, or before the first sector start, lie in no sector.
    if (address >= words.size() || starts.empty() || address < starts.front())
        return -1;

    // upper_bound finds the first start above the address, and the sector is the one before it;
    // address 0x1800 with starts {0, 0x1000, 0x2000} gives 1.
    const auto next = std::upper_bound (starts.begin(), starts.end(), address);
    return int (next - starts.begin()) - 1;
}

bool SimulatedNorFlash::isReserved (int sector) const
{
    const auto& reserved = layout.reservedSectors;
    // Reserved sectors are listed by start address, so the index is first turned back into its
    // start; the index must be valid.
    return std::find (reserved.begin(), reserved.end(), layout.sectorAddresses[std::size_t (sector)]) != reserved.end();
}

std::vector<std::uint8_t> SimulatedNorFlash::cyclesPacket (std::uint8_t command, const std::vector<BusCycle>& cycles,
                                                           std::vector<std::uint8_t> fields) const
{
    auto packet = std::move (fields);
    // Packet layout: command, the number of 16-bit values (two per cycle), the extra fields, then
    // each cycle's address and data.
    packet.insert (packet.begin(), { command, std::uint8_t (2 * cycles.size()) });

    for (const auto& cycle : cycles)
        for (const auto value : { cycle.address, cycle.data })
        {
            // Only the low 16 bits of each address and data go into the packet, low byte first.
            packet.push_back (std::uint8_t (value));
            packet.push_back (std::uint8_t (value >> 8));
        }

    return packet;
}

void SimulatedNorFlash::handleCommand (const std::vector<std::uint8_t>& packet)
{
    const auto command = packet[0];
    const auto size = packet.size();

    // Any other command in the middle of an erase sequence is reported, but the cycles collected
    // so far are kept.
    if (command != 0x02 && ! eraseSequence.empty())
        unexpected ("a packet starting with " + std::to_string (command) + " in the middle of an erase sequence");

    if (command == 0x02 && size == 7)
        takeEraseCycle (packet);
    else if (command == 0x03 && size == 5)
    {
        const auto address = simLe32 (packet.data() + 1);
        const auto sector = sectorOf (address);

        // A status query must name the exact start of a sector; even so, a reply with status 0 is
        // sent.
        if (sector < 0 || layout.sectorAddresses[std::size_t (sector)] != address)
        {
            unexpected ("a status query for " + std::to_string (address) + ", which starts no sector");
            replyStatus (packet, 0);
            return;
        }

        // While busy, the reply is the complement of the erased value (erased 0xFFFF gives
        // 0x0000), so polling for erased words fails until the scripted reads run out; after that,
        // the sector's first word is returned.
        const bool busy = takeStatusRead (address);
        replyStatus (packet, busy ? std::uint16_t (~layout.erasedValue) : words[address]);
    }
    else if (command == 0x04)
        takeCycles (packet, cyclesPacket (0x04, layout.programCycles, {}), Mode::word);
    else if (command == 0x05)
        takeCycles (packet, cyclesPacket (0x05, layout.writeBufferCycles,
                                          { layout.writeBufferCount, layout.writeBufferPA1, layout.writeBufferPA2,
                                            layout.writeBufferSA1, layout.writeBufferSA2 }),
                    Mode::writeBufferLoaded);
    else if (command == 0x06)
        takeCycles (packet, cyclesPacket (0x06, layout.programBufferCycles,
                                          { layout.programBufferSA1, layout.programBufferSA2 }),
                    Mode::buffer);
    else if (command == 0x07 && size == 12)
        takeDataHeader (packet);
    else if (command == 0x08 && size == 10)
        replyChecksumOver (packet, words);
    else
        unexpected ("a parallel flash packet of " + std::to_string (size) + " bytes starting with " + std::to_string (command));
}

void SimulatedNorFlash::takeEraseCycle (const std::vector<std::uint8_t>& packet)
{
    // Each cycle is echoed at once, before the sequence is checked, so there is one reply per
    // packet whatever the outcome.
    eraseSequence.push_back (packet);
    reply (packet);

    const auto& table = layout.eraseCycles;

    if (eraseSequence.size() < table.size())
        return;

    // The sequence is complete: its last cycle names the sector.
    const auto sequence = std::move (eraseSequence);
    // A moved-from vector is left in an unspecified state, so it is cleared before the next
    // sequence starts.
    eraseSequence.clear();

    // The last cycle's address field is the start of the sector to erase.
    const auto sectorAddress = simLe32 (sequence.back().data() + 1);
    const auto sector = sectorOf (sectorAddress);

    if (sector < 0 || layout.sectorAddresses[std::size_t (sector)] != sectorAddress)
    {
        unexpected ("an erase sequence that ends at " + std::to_string (sectorAddress) + ", which starts no sector");
        return;
    }

    // If the first sector starts at 0x1400, the table's addresses are taken as absolute; otherwise
    // they are offsets from the sector start.
    const bool absolute = layout.sectorAddresses.front() == 0x1400;

    for (std::size_t i = 0; i < table.size(); ++i)
    {
        const auto address = simLe32 (sequence[i].data() + 1);
        const auto data = simLe16 (sequence[i].data() + 5);
        // The last cycle must address the sector start itself; with relative addresses, a table
        // address of 0x555 and sector 0x2000 expect 0x2555.
        const std::uint64_t expected = i + 1 == table.size() ? sectorAddress
                                     : absolute              ? table[i].address
                                                             : std::uint64_t (table[i].address) + sectorAddress;

        // Data is compared as 16 bits; the first mismatch ends the check and nothing is erased.
        if (address != expected || data != std::uint16_t (table[i].data))
        {
            unexpected ("erase cycle " + std::to_string (i) + " at " + std::to_string (address) + " with data "
                        + std::to_string (data) + ", the chip expects " + std::to_string (expected) + " and "
                        + std::to_string (table[i].data));
            return;
        }
    }

    // The reserved check comes after the cycle check, so a malformed sequence aimed at a reserved
    // sector is reported only as a cycle mismatch.
    if (isReserved (sector))
    {
        unexpected ("an erase of the reserved sector at " + std::to_string (sectorAddress));
        return;
    }

    // A sector runs up to the next start; the last one runs to the end of the memory.
    const auto end = std::size_t (sector) + 1 < layout.sectorAddresses.size() ? layout.sectorAddresses[std::size_t (sector) + 1]
                                                                             : words.size();
    std::fill (words.begin() + sectorAddress, words.begin() + std::ptrdiff_t (end), layout.erasedValue);
    // An erase disarms programming, so new data needs the program or buffer cycles again.
    mode = Mode::none;
    // The busy state and the erase count are keyed by the sector's start address.
    startErase (sectorAddress);
}

void SimulatedNorFlash::takeCycles (const std::vector<std::uint8_t>& packet, const std::vector<std::uint8_t>& expected, Mode armed)
{
    // Packets must match the layout-built ones byte for byte; a mismatch, or buffer cycles without
    // loaded write-buffer cycles, leaves the mode as it was.
    if (packet != expected)
        unexpected ("program cycles that differ from the chip's (command " + std::to_string (packet[0]) + ")");
    else if (armed == Mode::buffer && mode != Mode::writeBufferLoaded)
        unexpected ("program-buffer cycles without the write-buffer cycles before them");
    else
        mode = armed;

    // The packet is echoed in every case.
    reply (packet);
}

void SimulatedNorFlash::takeDataHeader (const std::vector<std::uint8_t>& packet)
{
    const auto address = simLe32 (packet.data() + 1);
    const auto count = simLe16 (packet.data() + 5);
    // A count field of 0 means 65536 words.
    const std::uint32_t wordCount = count == 0 ? 0x10000u : count;
    // The first and last words written must lie in the same sector; address + wordCount - 1 is the
    // last word.
    const auto first = sectorOf (address), last = sectorOf (std::uint64_t (address) + wordCount - 1);

    if (packet[9] != 0 || packet[10] != 0 || packet[11] != 0)
        unexpected ("a data header with non-zero reserved bytes");

    // Complaints do not stop the header: the data is still expected and programmed, so a test sees
    // both the complaint and its effect.
    if (first < 0 || last != first)
        unexpected ("data for words " + std::to_string (address) + " + " + std::to_string (wordCount) + " outside one sector");
    else if (isReserved (first))
        unexpected ("data for the reserved sector at " + std::to_string (layout.sectorAddresses[std::size_t (first)]));
    else if (isBusy (layout.sectorAddresses[std::size_t (first)]))
        unexpected ("data for a sector that is still erasing");
    else if (mode != Mode::word && mode != Mode::buffer)
        unexpected ("data with no programming mode armed since the last erase");

    // The expected size is in bytes, two per word; the sum field is at bytes 7 and 8.
    expectData (address, 2 * wordCount, simLe16 (packet.data() + 7));
    reply (packet);
}

void SimulatedNorFlash::program (std::uint64_t address, const std::vector<std::uint8_t>& data)
{
    // Each word is ANDed in; words past the memory are dropped, and so is a trailing odd byte.
    for (std::size_t i = 0; i + 1 < data.size() && address + i / 2 < words.size(); i += 2)
        words[address + i / 2] &= simLe16 (data.data() + i);
}

std::uint32_t SimulatedNorFlash::sumOf (const std::vector<std::uint8_t>& data) const
{
    std::uint32_t sum = 0;

    for (std::size_t i = 0; i + 1 < data.size(); i += 2)
        sum += simLe16 (data.data() + i);

    // Sums 16-bit words and keeps the low 16 bits to match the header field; words 0xFFFF and
    // 0x0002 give 0x0001.
    return sum & 0xFFFFu;
}

std::vector<std::vector<std::uint8_t>> SimulatedNorFlash::acknowledgements() const
{
    // Parallel flash data is acknowledged with two one-byte replies, in this order.
    return { { 0xF4 }, { 0xD4 } };
}
