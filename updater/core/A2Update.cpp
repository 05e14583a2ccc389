/*
 * Writes an A2 pack to flash sector by sector. The settings fill chip fields and four cycle
 * tables, and CheckConfig and PrepareData derive sector sizes from the address list and count the
 * sectors the image needs. Each WriteBlock then skips a reserved sector, or erases it while
 * polling status before sending program cycles and the data in word blocks. dataProgress and
 * bytesCovered, shared with ProgramSector and Verify, reset at sector 0, so sectors go in order
 * from 0. Verify has the keyboard check each written sector's word sum.
 */
#include "core/A2Update.h"

#include "core/ByteOrder.h"
#include "core/ChipSettingsReader.h"
#include "core/SectorWriteAttempts.h"
#include "core/UpdateProtocol.h"
#include "core/UpdaterLog.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>

namespace keyflash
{
namespace
{
// Section names, in lower case as the reader hands them over.
constexpr std::string_view chipTypeSection = "chip type";
constexpr std::string_view flashModelSection = "flash modle";
constexpr std::string_view writeModeSection = "write modle";
constexpr std::string_view reservedSection = "reserved sector";
constexpr std::string_view blockSizeSection = "block size";
constexpr std::string_view fileOffsetSection = "file offset";
constexpr std::string_view timeSection = "time";
constexpr std::string_view dataSection = "data";
constexpr std::string_view resetSection = "flash reset";
constexpr std::string_view eraseSection = "sector erase cycle";
constexpr std::string_view programSection = "program cycle";
constexpr std::string_view writeBufferSection = "write buffer cycle";
constexpr std::string_view programBufferSection = "program buffer cycle";
constexpr std::string_view sectorListSection = "sector address list";

// The first bytes of the three cycle packets, each followed by twice the cycle count and then the
// table.
constexpr std::uint8_t programCyclesCommand = 0x04;
constexpr std::uint8_t writeBufferCyclesCommand = 0x05;
constexpr std::uint8_t programBufferCyclesCommand = 0x06;

// Attempt limits: writeAttempts goes to eraseAndProgram, and a sector's status must read as erased
// erasedReadsNeeded times running before its erase counts as done.
constexpr int writeAttempts = 6;
constexpr int maxReErases = 5;
constexpr int wordProgramResends = 10;
constexpr int bufferProgramResends = 5;
constexpr int erasedReadsNeeded = 2;

// The polling counts its time, it does not measure it.
constexpr std::uint64_t firstReadCount = 700, laterReadCount = 20;

// The chip whose erase cycles go out at their own addresses, not added to the sector's.
constexpr std::uint32_t absoluteEraseCyclesFirstSector = 0x1400;

// One past the largest 32-bit word address; an address at or above it cannot go in the LE32 field.
constexpr std::uint64_t wordSpace = std::uint64_t (1) << 32;

// A line that is not a number fails and adds nothing to the list.
bool appendNumber (const std::string& text, std::vector<std::uint32_t>& list)
{
    std::uint32_t value = 0;

    if (! AXUpdate::ParseNumber (text, value))
        return false;

    list.push_back (value);
    return true;
}
} // namespace

A2Update::A2Update (PackSections pack, HidDevice& link, Sleeper& s, FlashTiming t)
    : AXUpdate (std::move (pack), link), sleeper (s), timing (t)
{
    chipType = defaultChipType;
}

bool A2Update::Load()
{
    // Zero until PrepareData succeeds, so a failed load gives no sectors to write.
    stepCount = 0;
    return ReadSettings() && CheckConfig() && ReadImage() && PrepareData();
}

//==============================================================================
bool A2Update::ReadSettings()
{
    return ChipSettingsReader::read (
        SettingsText(), "//",
        [this] (const std::string& section, const std::string& line) { return ApplySetting (section, line); },
        [this] (const std::string&) { StartSection(); });
}

// Each section starts with cycle entries off, so address and data lines count only after their own
// section's enabling key.
void A2Update::StartSection()
{
    cyclesEnabled = false;
}

bool A2Update::ApplySetting (const std::string& section, const std::string& line)
{
    // Sections whose lines are values.
    if (section == flashModelSection)
    {
        // The line is taken whole; a later line replaces it.
        flashModel = line;
        return true;
    }

    if (section == reservedSection)
        return appendNumber (line, reservedSectors);

    if (section == sectorListSection)
        return appendNumber (line, sectorAddressList);

    constexpr std::string_view keyedSections[] = { chipTypeSection, writeModeSection, blockSizeSection, fileOffsetSection,
                                                   timeSection, dataSection, resetSection, eraseSection,
                                                   programSection, writeBufferSection, programBufferSection };

    // Unknown sections are logged and their lines accepted, so the read goes on.
    if (std::find (std::begin (keyedSections), std::end (keyedSections), section) == std::end (keyedSections))
    {
        updaterLog ("Unknown:" + section);
        return true;
    }

    const auto setting = ChipSettingsReader::splitKeyValue (line);

    if (! setting)
        return false;

    const auto& key = setting->key;
    const auto number = [&] (std::uint32_t& field) { return ParseNumber (setting->value, field); };
    const auto unknown = [&] { updaterLog ("Unknown:" + key); return true; };

    // These three sections take the value whatever the key is; their key names are never checked.
    if (section == chipTypeSection)  return number (chipType);
    if (section == blockSizeSection) return number (blockSize);
    if (section == dataSection)      return number (erasedValue);

    if (section == writeModeSection)
    {
        std::uint32_t mode = 0;

        if (! number (mode))
            return false;

        // Any non-zero mode selects buffer programming in WriteBlock.
        writeMode = mode != 0;
        return true;
    }

    if (section == fileOffsetSection)
        return key == "fileoffset" ? number (fileOffset) : unknown();

    if (section == timeSection)
    {
        if (key == "maxwriteback")       return number (maxWriteBack);
        if (key == "maxsectorerasetime") return number (maxSectorEraseTime);
        return unknown();
    }

    if (section == resetSection)
    {
        if (key == "resetaddr") return number (resetAddr);
        if (key == "resetdata") return number (resetData);
        return unknown();
    }

    // The cycle sections: their own fields, the last of which enables the
    // address and data entries that follow it.
    if (section == eraseSection)
    {
        if (key == "erasecycles") { cyclesEnabled = true; return number (erase.cycles); }
        return ApplyCycleSetting (erase, key, setting->value);
    }

    if (section == programSection)
    {
        if (key == "programcycles") { cyclesEnabled = true; return number (program.cycles); }
        return ApplyCycleSetting (program, key, setting->value);
    }

    if (section == writeBufferSection)
    {
        if (key == "writebuffercycles") return number (writeBuffer.cycles);
        if (key == "writebuffercount")  return number (writeBufferCount);
        if (key == "writebufferpa1")    return number (writeBufferPA1);
        if (key == "writebufferpa2")    return number (writeBufferPA2);
        if (key == "writebuffersa1")    return number (writeBufferSA1);
        // Here the enabling key is the last named field: address and data entries before
        // writebuffersa2 are logged as unknown and dropped.
        if (key == "writebuffersa2")    { cyclesEnabled = true; return number (writeBufferSA2); }
        return ApplyCycleSetting (writeBuffer, key, setting->value);
    }

    // What is left is the program buffer cycle section.
    if (key == "programbuffercycles") return number (programBuffer.cycles);
    if (key == "programbuffersa1")    return number (programBufferSA1);
    if (key == "programbuffersa2")    { cyclesEnabled = true; return number (programBufferSA2); }
    return ApplyCycleSetting (programBuffer, key, setting->value);
}

bool A2Update::ApplyCycleSetting (CycleTable& table, const std::string& key, const std::string& value)
{
    // A key holding both words counts as an address.
    const bool isAddress = key.find ("addr") != std::string::npos;
    const bool isData = key.find ("data") != std::string::npos;

    // Entries append in the order their lines come, so addr[i] and data[i] pair up by position; a
    // key such as "addr1" goes to the addresses and "data1" to the data.
    if (! cyclesEnabled || ! (isAddress || isData))
    {
        updaterLog ("Unknown:" + key);
        return true;
    }

    return appendNumber (value, isAddress ? table.addr : table.data);
}

bool A2Update::CheckConfig()
{
    // A table is complete when it holds exactly as many addresses and data words as its cycles
    // field says.
    const auto complete = [] (const CycleTable& t) { return t.addr.size() == t.cycles && t.data.size() == t.cycles; };

    if (flashModel.empty() || reservedSectors.empty())
        return false;

    // Blocks are counted in words and must be even, from 2 up to the largest size.
    if (blockSize < 1 || blockSize > largestBlockSize || blockSize % 2 != 0)
        return false;

    if (maxWriteBack == 0 || maxSectorEraseTime == 0)
        return false;

    if (! complete (erase) || ! complete (program) || ! complete (writeBuffer) || ! complete (programBuffer))
        return false;

    // Sector sizes are the differences of the listed addresses: the list
    // needs two entries at least, strictly ascending, and its last sector
    // must end within the 32-bit word addresses.
    if (sectorAddressList.size() < 2
        || std::adjacent_find (sectorAddressList.begin(), sectorAddressList.end(), std::greater_equal<>()) != sectorAddressList.end())
        return false;

    // Example: the addresses 0x0, 0x1000 and 0x2000 are word addresses. Each sector is 0x2000
    // bytes, the last taking its neighbour's size, so the list ends at word 0x2000 + 0x1000 =
    // 0x3000, within wordSpace.
    const auto last = static_cast<std::int32_t> (sectorAddressList.size() - 1);
    return sectorAddressList.back() + GetSectorSize (last) / 2 <= wordSpace;
}

bool A2Update::PrepareData()
{
    const auto imageSize = static_cast<std::uint64_t> (dataSize);
    // The file offset counts words, so the image bytes before it are skipped.
    const auto start = 2 * static_cast<std::uint64_t> (fileOffset);

    if (start > imageSize)
        return false;

    dataStart = start;
    bytesToWrite = imageSize - start;

    const auto first = sectorAddressList.front();
    const auto lastIndex = static_cast<std::int32_t> (sectorAddressList.size() - 1);
    // Continuing the example with a 0x5000-byte image and a file offset of 0x800: writing starts
    // at byte 0x1000 and 0x4000 bytes remain. Capacity is 0x6000, and the loop stops at k = 2,
    // since sector 2 starts 0x4000 bytes in, so two sectors are written.
    const auto capacity = 2 * static_cast<std::uint64_t> (sectorAddressList.back() - first) + GetSectorSize (lastIndex);

    if (capacity < bytesToWrite)
        return false;

    sectorCount = lastIndex + 1;

    for (std::int32_t k = 1; k <= lastIndex; ++k)
    {
        if (2 * static_cast<std::uint64_t> (sectorAddressList[static_cast<std::size_t> (k)] - first) >= bytesToWrite)
        {
            sectorCount = k;
            break;
        }
    }

    // Every erase cycle address must be one the packet can carry.
    for (std::int32_t s = 0; s < sectorCount; ++s)
        for (std::size_t i = 0; i < erase.cycles; ++i)
            if (! IsReservedSector (s) && EraseCycleAddress (i, GetSectorAddress (s)) >= wordSpace)
                return false;

    // Two steps beyond the sectors; positions start at zero for the first WriteBlock.
    stepCount = sectorCount + 2;
    dataProgress = bytesCovered = 0;
    return true;
}

//==============================================================================
std::uint32_t A2Update::GetSectorAddress (std::int32_t sector) const
{
    // at() throws on an index outside the list.
    return sectorAddressList.at (static_cast<std::size_t> (sector));
}

std::uint64_t A2Update::GetSectorSize (std::int32_t sector) const
{
    // The last sector has the size of the one before it.
    auto s = static_cast<std::size_t> (sector);

    if (s + 1 == sectorAddressList.size())
        --s;

    // Word addresses are doubled to bytes: entries 0x1000 apart give 0x2000 bytes.
    return 2 * static_cast<std::uint64_t> (sectorAddressList.at (s + 1) - sectorAddressList.at (s));
}

bool A2Update::ImageHolds (std::uint64_t bytes) const
{
    const auto offset = dataStart + dataProgress;
    // Checked this way round so that the subtraction cannot go below zero.
    return offset <= dataBuffer.size() && bytes <= dataBuffer.size() - offset;
}

bool A2Update::IsReservedSector (std::int32_t sector) const
{
    // Reserved entries are sector addresses, not indices, and are matched against the sector's
    // address.
    return std::find (reservedSectors.begin(), reservedSectors.end(), GetSectorAddress (sector)) != reservedSectors.end();
}

std::uint64_t A2Update::BytesOf (std::int32_t sector) const
{
    // The last sector gets only what is left: in the example, sector 1 gets 0x4000 minus the
    // 0x2000 covered by sector 0. bytesCovered must not yet include this sector.
    return sector == sectorCount - 1 ? bytesToWrite - bytesCovered : GetSectorSize (sector);
}

//==============================================================================
bool A2Update::WriteBlock (std::uint32_t block)
{
    // Block numbers are sector indices; a negative count is treated as none.
    if (block >= static_cast<std::uint32_t> (std::max (sectorCount, 0)))
        return false;

    const auto sector = static_cast<std::int32_t> (block);

    if (sector == 0)
        dataProgress = bytesCovered = 0;

    if (IsReservedSector (sector))
    {
        // A reserved sector is left alone, but the image bytes it spans are passed over as if
        // written.
        dataProgress += GetSectorSize (sector);
        bytesCovered += GetSectorSize (sector);
        return true;
    }

    // Programming follows writeMode: buffer cycles or single-word cycles.
    const bool written = eraseAndProgram (writeAttempts, dataProgress,
                                          [&] { return EraseSector (sector); },
                                          [&] { return writeMode ? SetupBufferProgram (sector) : SetupWordProgram (sector); });

    // Covered only on success, and the last sector's byte count depends on it.
    if (written)
        bytesCovered += GetSectorSize (sector);

    return written;
}

//==============================================================================
bool A2Update::EraseSector (std::int32_t sector)
{
    // Re-erases made by re-erases count against the same limit.
    int reErases = 0;
    return Erase (sector, reErases);
}

std::uint64_t A2Update::EraseCycleAddress (std::size_t cycle, std::uint32_t sectorAddress) const
{
    // The last cycle always goes to the sector's own address. The others are offsets from it, so
    // 0x555 over sector 0x2000 gives 0x2555, except when the list starts at
    // absoluteEraseCyclesFirstSector, where they go out as given.
    if (cycle + 1 == erase.cycles)
        return sectorAddress;

    if (sectorAddressList.front() == absoluteEraseCyclesFirstSector)
        return erase.addr[cycle];

    return static_cast<std::uint64_t> (erase.addr[cycle]) + sectorAddress;
}

bool A2Update::Erase (std::int32_t sector, int& reErases)
{
    if (! hidDevice.EnsureConnected())
        return false;

    const auto address = GetSectorAddress (sector);

    for (std::size_t i = 0; i < erase.cycles; ++i)
    {
        // Each cycle is a 7-byte packet (command, LE32 address, LE16 data), which must come back
        // echoed.
        std::array<std::uint8_t, 7> packet {};
        packet[0] = protocol::eraseCommand;
        writeLE32 (packet.data() + 1, static_cast<std::uint32_t> (EraseCycleAddress (i, address)));
        writeLE16 (packet.data() + 5, static_cast<std::uint16_t> (erase.data[i]));

        std::array<std::uint8_t, 7> reply {};

        if (! SendPacket (packet.data(), packet.size())
            || ! ReceiveReply (reply.data(), reply.size(), timing.commandReply) || reply != packet)
            return false;
    }

    if (! SendStatusQuery (address))
        return false;

    std::uint64_t counted = 0;
    int erasedRun = 0;

    for (;;)
    {
        // The pause before the first read differs from the later ones.
        sleeper.sleepFor (counted == 0 ? timing.firstStatusPause : timing.statusPause);

        std::uint16_t status = 0;

        if (! ReceiveStatus (status))
            return false;

        // Any read that is not erased restarts the run.
        erasedRun = status == erasedValue ? erasedRun + 1 : 0;

        if (erasedRun == erasedReadsNeeded)
            return true;

        // Counted, not timed: reads add 700, then 20 each, so with a limit of 1000 the 17th read
        // passes it. The count is not reset after a re-erase, so each later read that is not
        // erased brings another, until maxReErases ends the erase with failure.
        counted += counted == 0 ? firstReadCount : laterReadCount;

        if (counted > maxSectorEraseTime)
        {
            if (reErases == maxReErases)
                return false;

            // Erases once more; only the polling here decides.
            ++reErases;
            Erase (sector, reErases);
        }

        if (! SendStatusQuery (address))
            return false;
    }
}

bool A2Update::SendStatusQuery (std::uint32_t address)
{
    // Five bytes: the command and the LE32 word address.
    std::array<std::uint8_t, 5> query { protocol::statusCommand };
    writeLE32 (query.data() + 1, address);
    return SendPacket (query.data(), query.size());
}

bool A2Update::ReceiveStatus (std::uint16_t& status)
{
    std::array<std::uint8_t, 7> reply {};

    if (! ReceiveReply (reply.data(), reply.size(), timing.commandReply))
        return false;

    // The status is the LE16 in bytes 5 and 6 of the reply.
    status = readLE16 (reply.data() + 5);
    return true;
}

//==============================================================================
std::vector<std::uint8_t> A2Update::CyclesPacket (std::uint8_t command, const CycleTable& table,
                                                  std::initializer_list<std::uint32_t> fields) const
{
    // Layout: the command, twice the cycle count, each field as one byte with its higher bits
    // dropped, then an LE16 address and an LE16 data word per cycle. Three program cycles and no
    // fields make 14 bytes, with 6 as the second byte.
    std::vector<std::uint8_t> packet { command, static_cast<std::uint8_t> (2 * table.cycles) };

    for (const auto field : fields)
        packet.push_back (static_cast<std::uint8_t> (field));

    for (std::size_t i = 0; i < table.cycles; ++i)
    {
        std::uint8_t cycle[4];
        writeLE16 (cycle, static_cast<std::uint16_t> (table.addr[i]));
        writeLE16 (cycle + 2, static_cast<std::uint16_t> (table.data[i]));
        packet.insert (packet.end(), cycle, cycle + 4);
    }

    return packet;
}

bool A2Update::SendCycles (const std::vector<std::uint8_t>& packet, int resends)
{
    const auto size = static_cast<std::uint32_t> (packet.size());

    if (! SendPacket (packet.data(), size))
        return false;

    std::vector<std::uint8_t> reply (packet.size());

    // A reply of the wrong length or content resends the packet, up to resends times, so 10 allows
    // 11 sends; when ReceivePacket gives no length, it fails at once.
    for (int resent = 0;; ++resent)
    {
        const auto length = ReceivePacket (reply.data(), size, timing.cycleReply);

        if (! length)
            return false;

        if (*length == size && reply == packet)
            return true;

        if (resent == resends || ! SendPacket (packet.data(), size))
            return false;
    }
}

bool A2Update::SetupWordProgram (std::int32_t sector)
{
    return SendCycles (CyclesPacket (programCyclesCommand, program, {}), wordProgramResends)
        && ProgramSector (sector);
}

bool A2Update::SetupBufferProgram (std::int32_t sector)
{
    const auto writeBufferPacket = CyclesPacket (writeBufferCyclesCommand, writeBuffer,
                                                 { writeBufferCount, writeBufferPA1, writeBufferPA2,
                                                   writeBufferSA1, writeBufferSA2 });
    const auto programBufferPacket = CyclesPacket (programBufferCyclesCommand, programBuffer,
                                                   { programBufferSA1, programBufferSA2 });

    // Both tables must be echoed before any data goes out.
    return SendCycles (writeBufferPacket, bufferProgramResends)
        && SendCycles (programBufferPacket, bufferProgramResends)
        && ProgramSector (sector);
}

bool A2Update::ProgramSector (std::int32_t sector)
{
    auto address = GetSectorAddress (sector);
    const auto bytes = BytesOf (sector);

    // Only whole words are written: an odd last byte of the image stays out.
    const auto words = bytes / 2;
    // With 0x2000 bytes and blocks of 256 words, 0x1000 words go in 16 packets; an empty sector
    // sends nothing and succeeds.
    const auto packets = (words + blockSize - 1) / blockSize;

    if (packets == 0)
        return true;

    if (! ImageHolds (bytes))
        return false;

    for (std::uint64_t sent = 0; sent < words; sent += blockSize)
    {
        const auto count = static_cast<std::uint32_t> (std::min<std::uint64_t> (blockSize, words - sent));
        const auto* data = dataBuffer.data() + dataStart + dataProgress;

        std::array<std::uint8_t, 12> header {};
        header[0] = protocol::dataHeaderCommand;
        writeLE32 (header.data() + 1, address);
        writeLE16 (header.data() + 5, static_cast<std::uint16_t> (count));
        writeLE16 (header.data() + 7, WordSum16 (data, 2 * count));

        std::array<std::uint8_t, 12> reply {};

        // Only the first 9 header bytes, from the command to the sum, must come back unchanged.
        if (! SendPacket (header.data(), header.size())
            || ! ReceiveReply (reply.data(), reply.size(), timing.commandReply)
            || ! std::equal (header.begin(), header.begin() + 9, reply.begin()))
            return false;

        if (! SendPacket (data, 2 * count)
            || ! ReceiveByte (protocol::dataReceived, timing.cycleReply)
            || ! ReceiveByte (protocol::dataWritten, timing.cycleReply))
            return false;

        dataProgress += 2 * count;
        // Addresses count words, so they move by count, not by bytes.
        address += count;
    }

    return true;
}

//==============================================================================
bool A2Update::Verify()
{
    // Walks the sectors as WriteBlock does, from fresh positions, so BytesOf again sees only
    // earlier sectors covered; the sector's own size is added only after BytesOf is read.
    dataProgress = bytesCovered = 0;

    for (std::int32_t sector = 0; sector < sectorCount; ++sector)
    {
        const auto size = GetSectorSize (sector);

        if (IsReservedSector (sector))
        {
            dataProgress += size;
            bytesCovered += size;
            continue;
        }

        const auto bytes = BytesOf (sector);
        bytesCovered += size;

        if (! ImageHolds (bytes))
            return false;

        const auto sum = WordSum16 (dataBuffer.data() + dataStart + dataProgress, static_cast<std::size_t> (bytes));
        dataProgress += bytes;

        // The keyboard checks the sum over the sector's whole words.
        if (! VerifyChecksum (GetSectorAddress (sector), static_cast<std::uint32_t> (bytes / 2), sum))
            return false;
    }

    return true;
}

} // namespace keyflash
