/*
 * Shared machinery of the simulated flash chips. handlePacket sends each packet to the derived
 * chip's command handler, unless a data header has set an expected size; in that case takeData
 * checks the packet's size and sum, then calls the derived program and acknowledgements. Erases
 * mark a sector busy for a set number of status reads, which takeStatusRead counts down, and
 * completed erases are counted per sector. Status and checksum replies echo the query's leading
 * bytes and then append a little-endian word. The file also holds the little-endian readers and
 * the seeded pseudo-random filler used for memory before an update.
 */
#include "support/updater/SimulatedFlashChip.h"

#include <algorithm>

std::uint32_t simLe32 (const std::uint8_t* p)
{
    return std::uint32_t (p[0]) | std::uint32_t (p[1]) << 8 | std::uint32_t (p[2]) << 16 | std::uint32_t (p[3]) << 24;
}

std::uint16_t simLe16 (const std::uint8_t* p)
{
    // p[1] << 8 is done in int, so the result is the two bytes with p[0] as the low byte.
    return std::uint16_t (p[0] | p[1] << 8);
}

std::vector<std::uint8_t> oldFlashContent (std::size_t count, std::uint32_t seed)
{
    std::vector<std::uint8_t> bytes (count);
    // The seed is scrambled and offset, so a seed of 0 starts from state 3; the same seed always
    // yields the same bytes.
    auto state = seed * 2246822519u + 3;

    for (auto& byte : bytes)
    {
        // A 32-bit xorshift step with shifts 13, 17 and 5; each byte is the low 8 bits of the new
        // state.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = std::uint8_t (state);
    }

    return bytes;
}

SimulatedFlashChip::SimulatedFlashChip (Reply r, Complaint c)
    : reply (std::move (r)), unexpected (std::move (c))
{
}

void SimulatedFlashChip::handlePacket (const std::vector<std::uint8_t>& packet)
{
    // Data is recognised only by the armed expected size, never by the packet's first byte.
    if (awaitingData())
        takeData (packet);
    else
        handleCommand (packet);
}

void SimulatedFlashChip::abandonExchange()
{
    // With no expected size, the next packet goes to handleCommand again.
    dataExpected = 0;
}

void SimulatedFlashChip::expectData (std::uint64_t address, std::uint32_t size, std::uint32_t sum)
{
    dataAddress = address;
    dataExpected = size;
    dataSum = sum;
}

void SimulatedFlashChip::takeData (const std::vector<std::uint8_t>& packet)
{
    const auto size = dataExpected;
    // The expectation is cleared before any check, so each header's data is taken at most once,
    // whatever the outcome.
    dataExpected = 0;

    // A packet of another size: the computer gave up on the header (its
    // echo was spoilt) and sends a command again.
    if (packet.size() != size)
    {
        handleCommand (packet);
        return;
    }

    auto data = packet;
    // Chunks are numbered from 1 over the chip's whole life and only packets of the expected size
    // count; abandoning an exchange does not reset the count.
    const auto chunk = ++chunksReceived;

    // A chunk spoilt on its way: its sum no longer matches.
    if (std::find (corruptedChunks.begin(), corruptedChunks.end(), chunk) != corruptedChunks.end())
        data[0] ^= 0x01;

    // If the mismatch comes only from a scripted corruption, the sum error reply is the expected
    // outcome; a mismatch in the untouched packet is also reported as unexpected.
    if (sumOf (data) != dataSum)
    {
        if (data == packet)
            unexpected ("data whose sum differs from its header's");

        reply ({ sumErrorReply });
        return;
    }

    // Only a chunk whose sum matches is programmed, at the header's address.
    program (dataAddress, data);

    // Each acknowledgement goes out as its own reply packet, in order.
    for (auto& acknowledgement : acknowledgements())
        reply (std::move (acknowledgement));
}

void SimulatedFlashChip::startErase (std::uint32_t sector)
{
    // Erasing a sector again restarts its busy count rather than adding to it, while the erase
    // count still goes up.
    busyLeft[sector] = busyReads;
    ++eraseCounts[sector];
}

bool SimulatedFlashChip::isBusy (std::uint32_t sector) const
{
    const auto left = busyLeft.find (sector);
    // A sector that was never erased has no entry and counts as idle.
    return left != busyLeft.end() && left->second > 0;
}

bool SimulatedFlashChip::takeStatusRead (std::uint32_t sector)
{
    if (! isBusy (sector))
        return false;

    // Each busy read costs one; with busyReads 3, reads one to three report busy and the fourth
    // reports idle.
    --busyLeft[sector];
    return true;
}

void SimulatedFlashChip::replyChecksum (const std::vector<std::uint8_t>& query, std::uint32_t sum)
{
    // The query must hold at least nine bytes; after them come the sum's low byte and then its
    // high byte, so a sum of 0x1234 appends 0x34, 0x12.
    auto answer = std::vector<std::uint8_t> (query.begin(), query.begin() + 9);
    answer.push_back (std::uint8_t (sum));
    answer.push_back (std::uint8_t (sum >> 8));
    reply (answer);
}

void SimulatedFlashChip::replyStatus (const std::vector<std::uint8_t>& query, std::uint16_t status)
{
    // The query must hold at least five bytes; the status follows low byte first.
    auto answer = std::vector<std::uint8_t> (query.begin(), query.begin() + 5);
    answer.push_back (std::uint8_t (status));
    answer.push_back (std::uint8_t (status >> 8));
    reply (answer);
}
