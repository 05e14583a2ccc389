#pragma once

#include "core/AXUpdate.h"
#include "core/Sleeper.h"
#include "core/UpdaterTiming.h"

namespace keyflash
{

// Driver of "A2" packs: a parallel NOR flash addressed in 16-bit words, in
// sectors whose word addresses the settings list. For each sector it sends
// the chip's erase cycles, polls the sector's status until it reads erased,
// sends the cycles of word or buffer programming and then the sector's part
// of the image in packets of "Block Size" words. Reserved sectors are neither
// erased nor written. The check asks for the word sum of each written sector.
class A2Update : public AXUpdate
{
public:
    static constexpr std::uint32_t defaultChipType = 1;
    static constexpr std::uint32_t largestBlockSize = 0x10000;   // words; the header's count has 16 bits

    A2Update (PackSections pack, HidDevice& link, Sleeper& sleeper, FlashTiming timing = {});

    bool Load() override;
    bool WriteBlock (std::uint32_t sector) override;
    bool Verify() override;

    // The chip's command cycles: the address and data of each bus write.
    struct CycleTable
    {
        std::uint32_t cycles;
        std::vector<std::uint32_t> addr, data;
    };

    std::uint32_t GetChipType() const noexcept          { return chipType; }
    const std::string& GetFlashModel() const noexcept   { return flashModel; }
    bool IsBufferProgramming() const noexcept           { return writeMode; }
    std::uint32_t GetBlockSize() const noexcept         { return blockSize; }
    std::int32_t GetSectorCount() const noexcept        { return sectorCount; }
    std::uint64_t GetDataStart() const noexcept         { return dataStart; }
    std::uint32_t GetErasedValue() const noexcept       { return erasedValue; }
    const CycleTable& GetEraseCycles() const noexcept   { return erase; }

    std::uint32_t GetSectorAddress (std::int32_t sector) const;
    std::uint64_t GetSectorSize (std::int32_t sector) const;   // bytes
    bool IsReservedSector (std::int32_t sector) const;

protected:
    bool CheckConfig() override;
    bool PrepareData() override;

private:
    bool ReadSettings();
    bool ApplySetting (const std::string& section, const std::string& line);
    bool ApplyCycleSetting (CycleTable& table, const std::string& key, const std::string& value);
    void StartSection();

    bool EraseSector (std::int32_t sector);
    bool Erase (std::int32_t sector, int& reErases);
    bool SendStatusQuery (std::uint32_t address);
    bool ReceiveStatus (std::uint16_t& status);
    std::uint64_t EraseCycleAddress (std::size_t cycle, std::uint32_t sectorAddress) const;

    bool SetupWordProgram (std::int32_t sector);
    bool SetupBufferProgram (std::int32_t sector);
    bool SendCycles (const std::vector<std::uint8_t>& packet, int resends);
    std::vector<std::uint8_t> CyclesPacket (std::uint8_t command, const CycleTable& table,
                                            std::initializer_list<std::uint32_t> fields) const;
    bool ProgramSector (std::int32_t sector);

    // Bytes of the sector that take image data: its size, or what is left for the last.
    std::uint64_t BytesOf (std::int32_t sector) const;

    // The image has `bytes` more from where the next data starts.
    bool ImageHolds (std::uint64_t bytes) const;

    Sleeper& sleeper;
    const FlashTiming timing;

    std::string flashModel;
    bool writeMode = false;
    std::vector<std::uint32_t> reservedSectors;
    std::uint32_t blockSize = 0x1000;
    std::uint32_t fileOffset = 0;
    std::uint32_t maxWriteBack = 1000;
    std::uint32_t maxSectorEraseTime = 2000;
    std::uint32_t erasedValue = 0xFFFF;
    std::uint32_t resetAddr = 0x3000, resetData = 0xF0;
    CycleTable erase { 6, {}, {} };
    CycleTable program { 3, {}, {} };
    CycleTable writeBuffer { 4, {}, {} };
    std::uint32_t writeBufferCount = 0;
    std::uint32_t writeBufferPA1 = 3, writeBufferPA2 = 0xFF;
    std::uint32_t writeBufferSA1 = 4, writeBufferSA2 = 0xFF;
    CycleTable programBuffer { 1, {}, {} };
    std::uint32_t programBufferSA1 = 1, programBufferSA2 = 0xFF;
    std::vector<std::uint32_t> sectorAddressList;

    // Byte counts are kept in 64 bits: nothing computed from the settings wraps round.
    std::int32_t sectorCount = 0;
    std::uint64_t dataStart = 0;
    std::uint64_t bytesToWrite = 0;
    std::uint64_t dataProgress = 0;
    std::uint64_t bytesCovered = 0;

    // Whether the cycle section being read has had its enabling key.
    bool cyclesEnabled = false;
};

} // namespace keyflash
