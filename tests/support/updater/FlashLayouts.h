#pragma once

#include <cstdint>
#include <vector>

// What the simulated keyboard's flash chips are made of. Tests write the
// pack's settings text from the same description, so the simulation checks
// the driver's packets against what the settings said.

// One bus write of a chip command: its address and data.
struct BusCycle
{
    std::uint32_t address;
    std::uint32_t data;
};

// A parallel NOR flash of 16-bit words in sectors that start at the listed
// word addresses. The last cycle of the erase sequence goes to the sector
// itself; the others to their address plus the sector's (on a chip whose
// first sector is at 0x1400, to their own address).
struct NorFlashLayout
{
    std::vector<std::uint32_t> sectorAddresses { 0x0000, 0x4000, 0x8000, 0xC000, 0x10000 };
    std::vector<std::uint32_t> reservedSectors { 0xC000 };
    std::vector<BusCycle> eraseCycles { { 0x555, 0xAA }, { 0x2AA, 0x55 }, { 0x555, 0x80 },
                                        { 0x555, 0xAA }, { 0x2AA, 0x55 }, { 0x0000, 0x30 } };
    std::vector<BusCycle> programCycles { { 0x555, 0xAA }, { 0x2AA, 0x55 }, { 0x555, 0xA0 } };
    std::vector<BusCycle> writeBufferCycles { { 0x555, 0xAA }, { 0x2AA, 0x55 }, { 0x0000, 0x25 }, { 0x0000, 0x1F } };
    std::uint8_t writeBufferCount = 0x1F;
    std::uint8_t writeBufferPA1 = 3, writeBufferPA2 = 0xFF, writeBufferSA1 = 4, writeBufferSA2 = 0xFF;
    std::vector<BusCycle> programBufferCycles { { 0x0000, 0x29 } };
    std::uint8_t programBufferSA1 = 1, programBufferSA2 = 0xFF;
    std::uint16_t erasedValue = 0xFFFF;

    // Seed of what the memory holds before the update (the old firmware).
    std::uint32_t oldContentSeed = 77;

    // Words from address 0 to the end of the last sector (the size of the one before it).
    std::size_t words() const;
};

// A serial flash of `size` bytes; the sector size comes with the keyboard's
// configuration packet. Sectors whose byte address is listed are reserved.
struct SerialFlashLayout
{
    std::uint32_t size = 1u << 20;
    std::vector<std::uint32_t> reservedSectors { 0 };
    std::uint32_t oldContentSeed = 78;
};
