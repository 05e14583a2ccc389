/*
 * Simulates a byte-addressed serial flash, sized and seeded by a SerialFlashLayout. Its sector
 * size is known only after a configuration packet, and until then every other command is refused.
 * handleCommand routes erase, status, data-header and checksum packets by first byte and size. An
 * erase fills a sector with 0xFF and starts its busy count in the base class. A data header is
 * checked and passes the expected size and sum to the base class, and programming ANDs bytes in.
 */
#include "support/updater/SimulatedSerialFlash.h"

#include <algorithm>

SimulatedSerialFlash::SimulatedSerialFlash (SerialFlashLayout l, Reply r, Complaint c)
    : SimulatedFlashChip (std::move (r), std::move (c)), layout (std::move (l)),
      bytes (oldFlashContent (layout.size, layout.oldContentSeed))
{
}

bool SimulatedSerialFlash::isReserved (std::uint64_t sectorAddress) const
{
    const auto& reserved = layout.reservedSectors;
    return std::find (reserved.begin(), reserved.end(), sectorAddress) != reserved.end();
}

void SimulatedSerialFlash::handleCommand (const std::vector<std::uint8_t>& packet)
{
    const auto command = packet[0];
    const auto size = packet.size();

    // Configuration is accepted at any time and may change the sector size.
    if (command == 0x0B && size == 7)
        configure (packet);
    else if (sectorSize == 0)
        unexpected ("a serial flash packet starting with " + std::to_string (command) + " before the configuration");
    else if (command == 0x02 && size == 5)
        takeErase (packet);
    else if (command == 0x03 && size == 5)
    {
        const auto address = simLe32 (packet.data() + 1);

        if (address % sectorSize != 0 || address >= bytes.size())
            unexpected ("a status query for " + std::to_string (address) + ", which starts no sector");

        // A reply is sent even for a bad address: busyStatus while busy reads remain for that
        // address, otherwise 0xFFFF.
        replyStatus (packet, takeStatusRead (address) ? busyStatus : 0xFFFF);
    }
    else if (command == 0x07 && size == 12)
        takeDataHeader (packet);
    else if (command == 0x08 && size == 10)
        replyChecksumOver (packet, bytes);
    else
        unexpected ("a serial flash packet of " + std::to_string (size) + " bytes starting with " + std::to_string (command));
}

void SimulatedSerialFlash::configure (const std::vector<std::uint8_t>& packet)
{
    const auto bus = packet[1], chipSelect = packet[2], lineMode = packet[3];
    // The sector size is a 24-bit little-endian field.
    sectorSize = std::uint32_t (packet[4]) | std::uint32_t (packet[5]) << 8 | std::uint32_t (packet[6]) << 16;

    if (bus > 1 || chipSelect > 1 || (lineMode != 1 && lineMode != 2 && lineMode != 4))
        unexpected ("a configuration for bus " + std::to_string (bus) + ", chip select " + std::to_string (chipSelect)
                    + ", line mode " + std::to_string (lineMode));

    if (sectorSize == 0)
        unexpected ("a configuration with a sector size of 0");

    // The configuration reply reports the real memory size unless setReportedSize has overridden
    // it.
    const auto size = reportedSize.value_or (std::uint32_t (bytes.size()));
    // The reply is 0xF1 followed by the size as four little-endian bytes.
    reply ({ 0xF1, std::uint8_t (size), std::uint8_t (size >> 8), std::uint8_t (size >> 16), std::uint8_t (size >> 24) });
}

void SimulatedSerialFlash::takeErase (const std::vector<std::uint8_t>& packet)
{
    const std::uint64_t address = simLe32 (packet.data() + 1);
    // The erase is echoed before it is validated.
    reply (packet);

    // The address must be a multiple of the sector size and the whole sector must fit; with sector
    // size 4096 in a 65536-byte flash, starts 0 to 61440 are accepted.
    if (address % sectorSize != 0 || address + sectorSize > bytes.size())
        unexpected ("an erase at " + std::to_string (address) + ", which starts no sector of the flash");
    else if (isReserved (address))
        unexpected ("an erase of the reserved sector at " + std::to_string (address));
    else
    {
        std::fill_n (bytes.begin() + std::ptrdiff_t (address), sectorSize, std::uint8_t (0xFF));
        startErase (std::uint32_t (address));
    }
}

void SimulatedSerialFlash::takeDataHeader (const std::vector<std::uint8_t>& packet)
{
    const std::uint64_t address = simLe32 (packet.data() + 1);
    const auto count = simLe32 (packet.data() + 5);
    // The sector holding the first byte; the data must end inside it.
    const auto sector = address - address % sectorSize;

    if (packet[11] != 0)
        unexpected ("a data header with a non-zero reserved byte");

    if (count == 0 || count > largestChunk)
        unexpected ("a data chunk of " + std::to_string (count) + " bytes");
    else if (address + count > sector + sectorSize || address + count > bytes.size())
        unexpected ("data for bytes " + std::to_string (address) + " + " + std::to_string (count) + " outside one sector");
    else if (isReserved (sector))
        unexpected ("data for the reserved sector at " + std::to_string (sector));
    else if (isBusy (std::uint32_t (sector)))
        unexpected ("data for a sector that is still erasing");

    // As with the NOR chip, a header that drew a complaint still arms the data; here the count is
    // in bytes and the sum is at bytes 9 and 10.
    expectData (address, count, simLe16 (packet.data() + 9));
    reply (packet);
}

void SimulatedSerialFlash::program (std::uint64_t address, const std::vector<std::uint8_t>& data)
{
    // Bytes are ANDed in, and bytes past the memory are dropped.
    for (std::size_t i = 0; i < data.size() && address + i < bytes.size(); ++i)
        bytes[address + i] &= data[i];
}

std::uint32_t SimulatedSerialFlash::sumOf (const std::vector<std::uint8_t>& data) const
{
    std::uint32_t sum = 0;

    for (const auto byte : data)
        sum += byte;

    // A plain byte sum, kept to 16 bits like the header field.
    return sum & 0xFFFFu;
}

std::vector<std::vector<std::uint8_t>> SimulatedSerialFlash::acknowledgements() const
{
    // Serial flash data is acknowledged with a single reply.
    return { { 0xF4 } };
}
