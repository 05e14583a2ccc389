#pragma once

#include <cstddef>
#include <cstdint>

// The editor's whole data set: one contiguous, never-moved byte structure
// whose layout is also that of the settings file and of the transfers.
// Multi-byte integers are little-endian; every setting byte is unsigned.

namespace BlockHeader
{
    constexpr size_t tag = 0;          // four ASCII characters
    constexpr size_t sizeField = 4;    // 32-bit 128, never checked
    constexpr size_t checksum = 8;     // 8-bit sum of bytes 10 to the end
    constexpr size_t slot = 15;        // multi index in a multi and its zones
    constexpr size_t length = 16;
    constexpr size_t firstSummed = 10;
}

struct GlobalBlock
{
    static constexpr size_t size = 4096;
    static constexpr size_t transmitted = 128;   // bytes that travel to and from the keyboard

    uint8_t bytes[size];
};

struct ZoneBlock
{
    static constexpr size_t size = 1952;
    static constexpr size_t keyModes = 416;      // one byte per key of 88
    static constexpr size_t keyTable = 544;      // 88 entries of eight (note, velocity) pairs
    static constexpr size_t keyEntrySize = 16;
    static constexpr int keys = 88;

    uint8_t bytes[size];
};

struct MultiBlock
{
    static constexpr size_t size = 8192;
    static constexpr size_t name = 16;
    static constexpr size_t nameLength = 16;     // NUL-padded, not necessarily NUL-terminated
    static constexpr size_t buttons = 64;        // six (function, parameter) pairs
    static constexpr size_t firstZone = 128;
    static constexpr int zoneCount = 4;

    uint8_t head[firstZone];
    ZoneBlock zones[zoneCount];
    uint8_t tail[256];
};

struct MultiBank
{
    static constexpr int capacity = 128;
    static constexpr int factoryMultis = 8;      // slots 0 to 7, shown as 1 to 8

    MultiBlock multis[capacity];
    int32_t count = capacity;
};

struct SettingsImage
{
    static constexpr size_t fileSize = GlobalBlock::size + MultiBank::capacity * MultiBlock::size;

    GlobalBlock global {};
    MultiBank bank {};
};

static_assert (sizeof (ZoneBlock) == 1952);
static_assert (sizeof (MultiBlock) == 8192);
static_assert (offsetof (MultiBlock, zones) == 128);
static_assert (sizeof (MultiBank) == 128 * 8192 + 4);
static_assert (offsetof (SettingsImage, bank) == 4096);
static_assert (SettingsImage::fileSize == 1052672);

uint8_t* globalBytes (SettingsImage& image) noexcept;
const uint8_t* globalBytes (const SettingsImage& image) noexcept;

// The caller keeps index within 0 to 127.
MultiBlock* multiAt (MultiBank& bank, int index) noexcept;
const MultiBlock* multiAt (const MultiBank& bank, int index) noexcept;

uint8_t* multiBytes (MultiBlock* multi) noexcept;
const uint8_t* multiBytes (const MultiBlock* multi) noexcept;

int multiCount (const MultiBank& bank) noexcept;
void setMultiCount (MultiBank& bank, int count) noexcept;

// Each stores the fresh checksum in byte 8 of its block.
void zoneChecksum (ZoneBlock& zone) noexcept;
void multiChecksum (MultiBlock& multi) noexcept;     // zones first, then the multi
void globalChecksum (SettingsImage& image) noexcept;

bool multiValid (const MultiBlock& multi) noexcept;
void setMultiNumber (MultiBlock& multi, int number) noexcept;

// Stores a received or loaded multi in a slot, after giving the caller's
// multi the slot number. Refuses an index outside the bank or an invalid multi.
bool putMulti (MultiBank& bank, MultiBlock& multi, int index) noexcept;

bool normaliseBank (MultiBank& bank) noexcept;
bool validateBank (const MultiBank& bank) noexcept;

// The image as it is saved or sent: every checksum fresh, count 128.
void markClean (SettingsImage& image) noexcept;

int32_t byteSum (const SettingsImage& image) noexcept;

bool hasTag (const uint8_t* block, const char (&tag)[5]) noexcept;
