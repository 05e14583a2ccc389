#pragma once

#include "core/AXUpdate.h"
#include "core/Sleeper.h"
#include "core/UpdaterTiming.h"

namespace keyflash
{

// Driver of "C1" packs: a serial flash of equal sectors, addressed in bytes.
// After the handshake it sends the bus settings and the sector size and gets
// the flash size back, which must hold the image. Each block erases one
// sector that is not reserved, polls its status and programs it in chunks of
// at most 8 KiB; the check asks for the byte sum of each written sector.
class C1Update : public AXUpdate
{
public:
    static constexpr std::uint32_t defaultChipType = 3;
    static constexpr std::uint32_t chunkSize = 8192;
    static constexpr std::uint32_t sectorSizeLimit = 1u << 24;   // the configuration carries 24 bits

    C1Update (PackSections pack, HidDevice& link, Sleeper& sleeper, FlashTiming timing = {});

    bool Load() override;
    bool Connect (std::int32_t attempts) override;
    bool WriteBlock (std::uint32_t block) override;
    bool Verify() override;

    std::uint32_t GetChipType() const noexcept   { return chipType; }
    std::uint32_t GetSectorSize() const noexcept { return sectorSize; }
    std::uint32_t GetLineMode() const noexcept   { return lineMode; }
    std::int32_t GetSectorCount() const noexcept { return sectorCount; }
    std::uint32_t GetCapacity() const noexcept   { return capacity; }

    // The flash needed from address 0 for `bytes` of image when reserved sectors are skipped.
    std::uint64_t GetRequiredSpan (std::uint64_t bytes) const;

    // The sector that block `block` goes to: the block-th one, from 0, that is not reserved.
    std::uint64_t GetPhysicalSector (std::uint64_t block) const;
    bool IsReservedSector (std::uint64_t sector) const;

protected:
    bool CheckConfig() override;
    bool PrepareData() override;

private:
    bool ReadSettings();
    bool ApplySetting (const std::string& section, const std::string& line);

    // The flash size the keyboard reports, 0 on failure.
    std::uint32_t SendSpiConfig (std::int32_t attempts);
    bool FitsCapacity() const;
    bool EraseSector (std::uint64_t sector);
    bool ProgramSector (std::uint64_t sector, std::uint32_t block);
    std::uint32_t GetSectorAddress (std::uint64_t sector) const;
    std::uint64_t BlockBytes (std::uint32_t block) const;

    Sleeper& sleeper;
    const FlashTiming timing;

    std::vector<std::uint32_t> reservedSectors;
    std::uint32_t lineMode = 1;
    std::uint32_t spiNumber = 0;
    std::uint32_t chipSelectNumber = 0;
    std::uint32_t sectorSize = 0x10000;
    std::uint32_t capacity = 0;

    // Indices of the reserved sectors, ascending; entries off a sector start reserve nothing.
    std::vector<std::uint64_t> reservedIndices;

    std::int32_t sectorCount = 0;
    std::uint64_t dataStart = 0;
    std::uint64_t bytesToWrite = 0;
    std::uint64_t dataProgress = 0;
    std::uint64_t bytesCovered = 0;
};

} // namespace keyflash
