#pragma once

#include "support/updater/FlashLayouts.h"
#include "support/updater/SimulatedFlashChip.h"

// The parallel NOR flash of "A2" packs, in 16-bit words. Programming only
// clears bits. A complete erase sequence, checked cycle by cycle against the
// layout, erases one sector and keeps it busy for the scripted status reads;
// the program cycles arm word programming, the write-buffer cycles followed
// by the program-buffer cycles arm buffer programming, and an erase disarms
// both. Reserved sectors must see no erase and no data.
class SimulatedNorFlash final : public SimulatedFlashChip
{
public:
    SimulatedNorFlash (NorFlashLayout layout, Reply reply, Complaint unexpected);

    const std::vector<std::uint16_t>& memory() const noexcept { return words; }
    void abandonExchange() override;

private:
    enum class Mode { none, word, writeBufferLoaded, buffer };

    void handleCommand (const std::vector<std::uint8_t>& packet) override;
    void program (std::uint64_t address, const std::vector<std::uint8_t>& data) override;
    std::uint32_t sumOf (const std::vector<std::uint8_t>& data) const override;
    std::vector<std::vector<std::uint8_t>> acknowledgements() const override;

    void takeEraseCycle (const std::vector<std::uint8_t>& packet);
    void takeCycles (const std::vector<std::uint8_t>& packet, const std::vector<std::uint8_t>& expected, Mode armed);
    void takeDataHeader (const std::vector<std::uint8_t>& packet);

    // The sector that holds the word address, or -1.
    int sectorOf (std::uint64_t address) const;
    bool isReserved (int sector) const;
    std::vector<std::uint8_t> cyclesPacket (std::uint8_t command, const std::vector<BusCycle>& cycles,
                                            std::vector<std::uint8_t> fields) const;

    NorFlashLayout layout;
    std::vector<std::uint16_t> words;
    std::vector<std::vector<std::uint8_t>> eraseSequence;
    Mode mode = Mode::none;
};
