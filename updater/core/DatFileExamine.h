#pragma once

#include "core/FileBytes.h"

#include "core/AXUpdate.h"
#include "core/Sleeper.h"
#include "core/UpdaterTiming.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace keyflash
{

// An update file: reads it whole, checks its header, pack descriptors and
// sums, hands each pack's settings text and image to a flash driver of its
// own (in memory: no file is written) and then runs the update as one
// numbered sequence of steps over the drivers.
class DatFileExamine
{
public:
    static constexpr std::size_t headerSize = 128;
    static constexpr std::size_t descriptorSize = 128;
    static constexpr int connectAttempts = 5;

    DatFileExamine (HidDevice& link, Sleeper& sleeper, FlashTiming flashTiming);

    DatFileExamine (const DatFileExamine&) = delete;
    DatFileExamine& operator= (const DatFileExamine&) = delete;

    bool LoadFile (const std::string& path);
    bool Examine();

    bool IsFileReady() const noexcept { return isFileReady; }
    // What the path of the last LoadFile named; a failed load of anything
    // but a regular file says so here.
    FileKind GetFileKind() const noexcept { return fileKind; }
    std::string GetProductModel() const;
    std::string GetFirmwareVersion() const;
    std::string GetNotConnectedMessage() const;

    // 0 until a file has passed `Examine`.
    std::int32_t GetStepCount() const;
    bool RunStep (std::int32_t step);
    bool Finish (bool result);

private:
    struct Pack
    {
        std::uint32_t dataType = 0;
        std::uint32_t cnfgAddr = 0, cnfgLength = 0, cnfgSum = 0;
        std::uint32_t dataAddr = 0, dataLength = 0, dataSum = 0;
        std::unique_ptr<AXUpdate> driver;
    };

    bool SectionFits (std::uint32_t offset, std::uint32_t length, std::uint32_t sum) const;
    std::vector<std::uint8_t> Section (std::uint32_t offset, std::uint32_t length) const;
    bool LoadDriver (Pack& pack);
    std::uint32_t Word (std::size_t offset) const;

    HidDevice& hidDevice;
    Sleeper& sleeper;
    const FlashTiming flashTiming;
    std::string filePath;
    std::int64_t fileLength = 0;
    bool isFileReady = false;
    FileKind fileKind = FileKind::unknown;
    std::vector<std::uint8_t> datBuffer;
    std::uint8_t countDataPack = 0;
    std::array<Pack, 2> packs;
    std::string key1, key2, key3;
    std::string productModel, firmwareVersion;
};

// The plain sum of the bytes, modulo 2^32, as the update file keeps its sums.
std::uint32_t byteSum32 (const std::uint8_t* bytes, std::size_t count) noexcept;

} // namespace keyflash
