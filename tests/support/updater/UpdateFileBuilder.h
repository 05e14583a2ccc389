#pragma once

#include "support/updater/FlashLayouts.h"

#include <cstdint>
#include <string>
#include <vector>

// Writes update files from their layout: a 128-byte header, one or two
// 128-byte pack descriptors, then each pack's settings text and image, with
// every sum filled in. The areas the updater does not read are filled with
// non-zero bytes so that a change in them shows in the sums.
struct UpdatePack
{
    std::string typeCode = "A1";
    std::string settings;
    std::vector<std::uint8_t> image;
};

class UpdateFileBuilder
{
public:
    // Header fields.
    static constexpr std::size_t packCountOffset = 123, headerSumOffset = 124;
    // Descriptor fields, from the descriptor's start (128 for pack 1, 256 for pack 2).
    static constexpr std::size_t typeOffset = 44, settingsOffset = 64, settingsLengthOffset = 68, settingsSumOffset = 72;
    static constexpr std::size_t imageOffset = 112, imageLengthOffset = 116, imageSumOffset = 120, descriptorSumOffset = 124;

    static std::size_t descriptor (int pack) { return 128u * static_cast<std::size_t> (pack); }

    UpdateFileBuilder& model (std::string text)   { productModel = std::move (text); return *this; }
    UpdateFileBuilder& version (std::string text) { firmwareVersion = std::move (text); return *this; }
    UpdateFileBuilder& keys (std::string first, std::string second = {}, std::string third = {});
    UpdateFileBuilder& pack (UpdatePack p)        { packs.push_back (std::move (p)); return *this; }

    std::vector<std::uint8_t> build() const;

private:
    std::string productModel = "QZ61";
    std::string firmwareVersion = "V1.0.0";
    std::string keyNames[3];
    std::vector<UpdatePack> packs;
};

// Little helpers to take a built file apart and spoil it.
std::uint32_t getU32 (const std::vector<std::uint8_t>& file, std::size_t offset);
void putU32 (std::vector<std::uint8_t>& file, std::size_t offset, std::uint32_t value);
std::uint32_t sumOfBytes (const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t count);

// Recomputes the header sum and the descriptor sums after a change.
void resealUpdateFile (std::vector<std::uint8_t>& file);

// Settings text of an "A1" pack.
std::string a1Settings (std::uint32_t chipSize, std::uint32_t startAddress, std::uint32_t dataLength);

// What an "A2" pack chooses beyond its chip.
struct A2Choices
{
    bool bufferProgramming = false;
    std::uint32_t blockSize = 0x1000;      // words per data packet
    std::uint32_t fileOffset = 0;          // words of the image not written
    std::uint32_t maxSectorEraseTime = 2000;
};

// Settings text of an "A2" pack for this chip, in the file format's own
// spelling: the cycle tables, sectors, reserved sectors and erased value.
std::string a2Settings (const NorFlashLayout& chip, const A2Choices& choices = {});

// What a "C1" pack chooses beyond its chip.
struct C1Choices
{
    std::uint32_t sectorSize = 0x10000;
    std::uint32_t lineMode = 4, spiNumber = 1, chipSelectNumber = 0;
};

std::string c1Settings (const SerialFlashLayout& chip, const C1Choices& choices = {});

// `size` bytes that differ from block to block.
std::vector<std::uint8_t> patternImage (std::size_t size, std::uint32_t seed = 1);

void writeFileBytes (const std::string& path, const std::vector<std::uint8_t>& bytes);
