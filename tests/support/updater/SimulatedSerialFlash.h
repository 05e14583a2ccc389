#pragma once

#include "support/updater/FlashLayouts.h"
#include "support/updater/SimulatedFlashChip.h"

#include <optional>

// The serial flash of "C1" packs, in bytes. The configuration packet sets
// the sector size and is answered with the flash size; a sector erase sets
// the sector to 0xFF and keeps it busy for the scripted status reads; data
// chunks of at most 8192 bytes follow their header and only clear bits.
// Reserved sectors must see no erase and no data.
class SimulatedSerialFlash final : public SimulatedFlashChip
{
public:
    static constexpr std::uint32_t largestChunk = 8192;
    static constexpr std::uint16_t busyStatus = 0x0001;

    SimulatedSerialFlash (SerialFlashLayout layout, Reply reply, Complaint unexpected);

    const std::vector<std::uint8_t>& memory() const noexcept { return bytes; }
    std::uint32_t configuredSectorSize() const noexcept      { return sectorSize; }

    // The size the configuration reply reports (the real size unless set).
    void setReportedSize (std::uint32_t size) { reportedSize = size; }

private:
    void handleCommand (const std::vector<std::uint8_t>& packet) override;
    void program (std::uint64_t address, const std::vector<std::uint8_t>& data) override;
    std::uint32_t sumOf (const std::vector<std::uint8_t>& data) const override;
    std::vector<std::vector<std::uint8_t>> acknowledgements() const override;

    void configure (const std::vector<std::uint8_t>& packet);
    void takeErase (const std::vector<std::uint8_t>& packet);
    void takeDataHeader (const std::vector<std::uint8_t>& packet);
    bool isReserved (std::uint64_t sectorAddress) const;

    SerialFlashLayout layout;
    std::vector<std::uint8_t> bytes;
    std::uint32_t sectorSize = 0;
    std::optional<std::uint32_t> reportedSize;
};
