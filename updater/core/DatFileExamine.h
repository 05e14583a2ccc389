#pragma once

#include "core/AXUpdate.h"
#include "core/PrivateTempFolder.h"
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
// sums, writes each pack's settings text and image to private temporary
// files, makes and loads one flash driver per pack and then runs the update
// as one numbered sequence of steps over the drivers.
class DatFileExamine
{
public:
    static constexpr std::size_t headerSize = 128;
    static constexpr std::size_t descriptorSize = 128;
    static constexpr int connectAttempts = 5;

    DatFileExamine (HidDevice& link, Sleeper& sleeper, FlashTiming flashTiming,
                    std::string tempParent = PrivateTempFolder::systemTempFolder());

    DatFileExamine (const DatFileExamine&) = delete;
    DatFileExamine& operator= (const DatFileExamine&) = delete;

    bool LoadFile (const std::string& path);
    bool Examine();

    bool IsFileReady() const noexcept { return isFileReady; }
    std::string GetProductModel() const;
    std::string GetFirmwareVersion() const;
    std::string GetNotConnectedMessage() const;

    // 0 until a file has passed `Examine`.
    std::int32_t GetStepCount() const;
    bool RunStep (std::int32_t step);
    bool Finish (bool result);

    void RemoveTempFiles() noexcept;

    // The temporary files of the last `Examine` (empty before).
    const std::string& GetSettingsPath (int pack) const  { return packs[index (pack)].cnfgPath; }
    const std::string& GetImagePath (int pack) const     { return packs[index (pack)].dataPath; }

private:
    struct Pack
    {
        std::uint32_t dataType = 0;
        std::uint32_t cnfgAddr = 0, cnfgLength = 0, cnfgSum = 0;
        std::uint32_t dataAddr = 0, dataLength = 0, dataSum = 0;
        std::string cnfgPath, dataPath;
        std::unique_ptr<AXUpdate> driver;
    };

    static std::size_t index (int pack) { return pack == 2 ? 1 : 0; }
    bool SectionFits (std::uint32_t offset, std::uint32_t length, std::uint32_t sum) const;
    bool WriteSection (const std::string& name, std::uint32_t offset, std::uint32_t length, std::string& path);
    bool LoadDriver (Pack& pack);
    std::uint32_t Word (std::size_t offset) const;

    HidDevice& hidDevice;
    Sleeper& sleeper;
    const FlashTiming flashTiming;
    PrivateTempFolder tempFolder;
    std::string filePath;
    std::int64_t fileLength = 0;
    bool isFileReady = false;
    std::vector<std::uint8_t> datBuffer;
    std::uint8_t countDataPack = 0;
    std::array<Pack, 2> packs;
    std::string key1, key2, key3;
    std::string productModel, firmwareVersion;
};

// The plain sum of the bytes, modulo 2^32, as the update file keeps its sums.
std::uint32_t byteSum32 (const std::uint8_t* bytes, std::size_t count) noexcept;

} // namespace keyflash
