/*
 * Drives the update of one pack on a serial flash of equal sectors. Load parses the settings text,
 * checks it, runs ReadImage and maps the image's blocks onto sectors that are not reserved.
 * Connect handshakes and sends the bus configuration, getting the flash size back. Each WriteBlock
 * erases, polls and programs one sector, taking its data from the running offset dataProgress.
 * Verify asks the device for the byte sum of every written sector. Because dataProgress is shared
 * and only advances, blocks have to be written in order from 0.
 */
#include "core/C1Update.h"

#include "core/ByteOrder.h"
#include "core/ChipSettingsReader.h"
#include "core/SectorWriteAttempts.h"
#include "core/UpdateProtocol.h"
#include "core/UpdaterLog.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

namespace keyflash
{
namespace
{
constexpr std::string_view reservedSection = "reserved sector";
constexpr std::string_view lineModeSection = "line mode";
constexpr std::string_view spiNumberSection = "spi number";
constexpr std::string_view chipSelectSection = "chip select number";
constexpr std::string_view sectorSizeSection = "sector size";

constexpr std::uint8_t configurationCommand = 0x0B;
constexpr std::uint16_t erasedStatus = 0xFFFF;
constexpr int writeAttempts = 6;

// 20 ms counted a read: the count reaches 1981 ms at the 100th read, five
// more are allowed, and the one after them is the last.
constexpr int maxStatusReads = (1981 + 19) / 20 + 5 + 1;

constexpr std::uint64_t addressSpace = std::uint64_t (1) << 32;
} // namespace

C1Update::C1Update (PackSections pack, HidDevice& link, Sleeper& s, FlashTiming t)
    : AXUpdate (std::move (pack), link), sleeper (s), timing (t)
{
    chipType = defaultChipType;
}

bool C1Update::Load()
{
    // Cleared first so that a load failing at any stage reports no steps; only PrepareData sets
    // it.
    stepCount = 0;
    // Each stage runs only after the ones before it succeed, so PrepareData divides by a
    // sectorSize that CheckConfig has proven nonzero.
    return ReadSettings() && CheckConfig() && ReadImage() && PrepareData();
}

//==============================================================================
bool C1Update::ReadSettings()
{
    return ChipSettingsReader::read (SettingsText(), "//", [this] (const std::string& section, const std::string& line)
                                     { return ApplySetting (section, line); });
}

bool C1Update::ApplySetting (const std::string& section, const std::string& line)
{
    // Each line of this section is one bare number, the byte address of a sector to skip;
    // PrepareData removes repeats later.
    if (section == reservedSection)
    {
        std::uint32_t address = 0;

        if (! ParseNumber (line, address))
            return false;

        reservedSectors.push_back (address);
        return true;
    }

    // The other known sections take one number from a "key = value" line. The key is not checked,
    // and a later line in the same section overwrites an earlier value.
    std::uint32_t* field = section == lineModeSection   ? &lineMode
                         : section == spiNumberSection  ? &spiNumber
                         : section == chipSelectSection ? &chipSelectNumber
                         : section == sectorSizeSection ? &sectorSize
                                                        : nullptr;

    if (field == nullptr)
    {
        updaterLog ("Unknown:" + section);
        return true;
    }

    const auto setting = ChipSettingsReader::splitKeyValue (line);
    return setting && ParseNumber (setting->value, *field);
}

bool C1Update::CheckConfig()
{
    // At least one reserved entry is required. The size stays under 2^24 because SendSpiConfig
    // sends only three bytes of it.
    return ! reservedSectors.empty()
        && (lineMode == 1 || lineMode == 2 || lineMode == 4)
        && spiNumber <= 1
        && chipSelectNumber <= 1
        && sectorSize != 0 && sectorSize < sectorSizeLimit;
}

bool C1Update::PrepareData()
{
    reservedIndices.clear();

    // Addresses off a sector boundary are dropped: with sectorSize 65536, the entries 0, 131072
    // and 100000 give the indices 0 and 2.
    for (const auto address : reservedSectors)
        if (address % sectorSize == 0)
            reservedIndices.push_back (address / sectorSize);

    // Sorted and unique, because IsReservedSector uses binary_search and GetPhysicalSector walks
    // the list in ascending order.
    std::sort (reservedIndices.begin(), reservedIndices.end());
    reservedIndices.erase (std::unique (reservedIndices.begin(), reservedIndices.end()), reservedIndices.end());

    const auto blocks = (static_cast<std::uint64_t> (dataSize) + sectorSize - 1) / sectorSize;

    // Kept two below the maximum so that stepCount, which is the block count plus two, still fits
    // in 32 bits.
    if (blocks > static_cast<std::uint64_t> (std::numeric_limits<std::int32_t>::max() - 2))
        return false;

    sectorCount = static_cast<std::int32_t> (blocks);
    dataStart = 0;
    bytesToWrite = static_cast<std::uint64_t> (dataSize);

    // Every sector written must lie within the 32-bit byte addresses.
    if (GetRequiredSpan (bytesToWrite) >= addressSpace)
        return false;

    // One step to connect, one per block and one to verify; RunStep in DatFileExamine splits a
    // pack's steps the same way.
    stepCount = sectorCount + 2;
    dataProgress = bytesCovered = 0;
    return true;
}

//==============================================================================
bool C1Update::IsReservedSector (std::uint64_t sector) const
{
    return std::binary_search (reservedIndices.begin(), reservedIndices.end(), sector);
}

std::uint64_t C1Update::GetPhysicalSector (std::uint64_t block) const
{
    // Each reserved index at or below the candidate pushes the candidate one sector further. With
    // reserved {0, 2} and block 1, the candidate starts at 1; index 0 moves it to 2 and index 2
    // moves it to 3, so block 1 lands in sector 3.
    auto sector = block;

    for (const auto reserved : reservedIndices)
    {
        if (reserved > sector)
            break;

        ++sector;
    }

    return sector;
}

std::uint64_t C1Update::GetRequiredSpan (std::uint64_t bytes) const
{
    if (bytes < 1)
        return 0;

    const auto blocks = (bytes + sectorSize - 1) / sectorSize;
    // Ends after the last block's sector. For 150000 bytes, 65536-byte sectors and reserved {0},
    // there are 3 blocks and block 2 maps to sector 3, giving 4 * 65536 = 262144 bytes.
    return (GetPhysicalSector (blocks - 1) + 1) * sectorSize;
}

bool C1Update::FitsCapacity() const
{
    return capacity >= GetRequiredSpan (bytesToWrite);
}

std::uint32_t C1Update::GetSectorAddress (std::uint64_t sector) const
{
    // Within 32 bits: the span of the image was checked when it was loaded.
    return static_cast<std::uint32_t> (sector * sectorSize);
}

std::uint64_t C1Update::BlockBytes (std::uint32_t block) const
{
    const auto start = static_cast<std::uint64_t> (block) * sectorSize;

    // Only the last block can be short. With 150000 bytes in 65536-byte sectors, block 2 gets
    // 150000 - 131072 = 18928 bytes.
    if (static_cast<std::int64_t> (block) == sectorCount - 1)
        return bytesToWrite > start ? bytesToWrite - start : 0;

    return sectorSize;
}

//==============================================================================
bool C1Update::Connect (std::int32_t attempts)
{
    if (! hidDevice.EnsureConnected() || attempts < 1)
        return false;

    const auto handshake = HandshakePacket();
    std::int32_t failed = 0;

    // Resends the handshake until the accepted byte arrives; attempts counts the tries in total,
    // so 3 attempts allow two failures.
    while (! (SendPacket (handshake.data(), handshake.size())
              && ReceiveByte (protocol::accepted, timing.commandReply)))
        if (++failed == attempts)
            return false;

    // The configuration has the attempts left, the accepted handshake's among them.
    capacity = SendSpiConfig (attempts - failed);
    return capacity != 0 && FitsCapacity();
}

std::uint32_t C1Update::SendSpiConfig (std::int32_t attempts)
{
    if (! hidDevice.EnsureConnected() || attempts < 1)
        return 0;

    // The packet holds the command, SPI number, chip select and line mode, followed by the sector
    // size as 24-bit little-endian; CheckConfig keeps each of these within its byte or bytes.
    std::array<std::uint8_t, 7> packet { configurationCommand,
                                         static_cast<std::uint8_t> (spiNumber),
                                         static_cast<std::uint8_t> (chipSelectNumber),
                                         static_cast<std::uint8_t> (lineMode) };
    packet[4] = static_cast<std::uint8_t> (sectorSize);
    packet[5] = static_cast<std::uint8_t> (sectorSize >> 8);
    packet[6] = static_cast<std::uint8_t> (sectorSize >> 16);

    for (std::int32_t attempt = 0; attempt < attempts; ++attempt)
    {
        std::array<std::uint8_t, 5> reply {};

        if (SendPacket (packet.data(), packet.size())
            && ReceiveReply (reply.data(), reply.size(), timing.commandReply)
            && reply[0] == protocol::accepted)
            return readLE32 (reply.data() + 1);
    }

    return 0;
}

//==============================================================================
bool C1Update::WriteBlock (std::uint32_t block)
{
    if (block >= static_cast<std::uint32_t> (std::max (sectorCount, 0)))
        return false;

    const auto sector = GetPhysicalSector (block);

    // Writing block 0 restarts the data offset so that a new pass begins at the image start; every
    // later block continues from where the previous one left dataProgress.
    if (block == 0)
        dataProgress = bytesCovered = 0;

    const bool written = eraseAndProgram (writeAttempts, dataProgress,
                                          [&] { return EraseSector (sector); },
                                          [&] { return ProgramSector (sector, block); });

    if (written)
        bytesCovered += sectorSize;

    return written;
}

bool C1Update::EraseSector (std::uint64_t sector)
{
    if (! hidDevice.EnsureConnected())
        return false;

    std::array<std::uint8_t, 5> erase { protocol::eraseCommand };
    writeLE32 (erase.data() + 1, GetSectorAddress (sector));
    std::array<std::uint8_t, 5> echo {};

    if (! SendPacket (erase.data(), erase.size())
        || ! ReceiveReply (echo.data(), echo.size(), timing.commandReply) || echo != erase)
        return false;

    auto query = erase;
    query[0] = protocol::statusCommand;

    if (! SendPacket (query.data(), query.size()))
        return false;

    // Each pass waits statusPause and then reads 7 status bytes. The last two, read little-endian,
    // equal 0xFFFF once the sector is erased; otherwise the query is resent, up to 106 reads in
    // all.
    for (int read = 1;; ++read)
    {
        sleeper.sleepFor (timing.statusPause);

        std::array<std::uint8_t, 7> status {};

        if (! ReceiveReply (status.data(), status.size(), timing.commandReply))
            return false;

        if (readLE16 (status.data() + 5) == erasedStatus)
            return true;

        if (read == maxStatusReads || ! SendPacket (query.data(), query.size()))
            return false;
    }
}

bool C1Update::ProgramSector (std::uint64_t sector, std::uint32_t block)
{
    const auto length = BlockBytes (block);

    if (length == 0)
        return true;

    const auto offset = dataStart + dataProgress;

    if (offset > dataBuffer.size() || length > dataBuffer.size() - offset)
        return false;

    auto address = GetSectorAddress (sector);

    // Sent in chunks of at most chunkSize, so a block of 18928 bytes goes out as 8192, 8192 and
    // 2544 bytes.
    for (std::uint64_t sent = 0; sent < length; sent += chunkSize)
    {
        const auto count = static_cast<std::uint32_t> (std::min<std::uint64_t> (chunkSize, length - sent));
        const auto* data = dataBuffer.data() + dataStart + dataProgress;

        // The header holds the command, then the target address and byte count as 32-bit
        // little-endian values, then the chunk's 16-bit byte sum in bytes 9 and 10; byte 11 stays
        // zero.
        std::array<std::uint8_t, 12> header {};
        header[0] = protocol::dataHeaderCommand;
        writeLE32 (header.data() + 1, address);
        writeLE32 (header.data() + 5, count);
        writeLE16 (header.data() + 9, ByteSum16 (data, count));

        std::array<std::uint8_t, 12> reply {};

        // The reply must echo the first 11 header bytes; its twelfth byte is not compared.
        if (! SendPacket (header.data(), header.size())
            || ! ReceiveReply (reply.data(), reply.size(), timing.commandReply)
            || ! std::equal (header.begin(), header.begin() + 11, reply.begin()))
            return false;

        if (! SendPacket (data, count) || ! ReceiveByte (protocol::dataReceived, timing.cycleReply))
            return false;

        address += count;
        dataProgress += count;
    }

    return true;
}

//==============================================================================
bool C1Update::Verify()
{
    dataProgress = bytesCovered = 0;

    for (std::int32_t block = 0; block < sectorCount; ++block)
    {
        const auto sector = GetPhysicalSector (static_cast<std::uint64_t> (block));
        const auto length = BlockBytes (static_cast<std::uint32_t> (block));
        bytesCovered += sectorSize;

        // The sum covers only the block's image bytes, so a short last block is checked over its
        // real length rather than the whole sector.
        const auto sum = ByteSum16 (dataBuffer.data() + dataStart + dataProgress, static_cast<std::size_t> (length));
        dataProgress += length;

        if (! VerifyChecksum (GetSectorAddress (sector), static_cast<std::uint32_t> (length), sum))
            return false;
    }

    return true;
}

} // namespace keyflash
