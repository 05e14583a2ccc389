/*
 * Reads an update file whole, validates it, and turns each of its one or two packs into a flash
 * driver that runs the update as a flat sequence of steps. Examine checks the header sum, each
 * descriptor's sum, and the bounds and sums of every section before it reads the header texts and
 * builds the drivers. Only full success sets isFileReady, which the getters and RunStep depend on.
 */
#include "core/DatFileExamine.h"

#include "core/ByteOrder.h"
#include "core/FileBytes.h"
#include "core/FlashDriverFactory.h"
#include "core/Text.h"
#include "core/UpdaterTexts.h"

namespace keyflash
{
namespace
{
// Header fields.
constexpr std::size_t modelField = 32, versionField = 48, textFieldSize = 16;
constexpr std::size_t key1Field = 80, key2Field = 88, key3Field = 96, keyFieldSize = 8;
constexpr std::size_t packCountField = 123, headerSumField = 124;

// Fields of a pack descriptor, from its start.
constexpr std::size_t typeField = 44;
constexpr std::size_t cnfgAddrField = 64, cnfgLengthField = 68, cnfgSumField = 72;
constexpr std::size_t dataAddrField = 112, dataLengthField = 116, dataSumField = 120;
constexpr std::size_t descriptorSumField = 124;
} // namespace

std::uint32_t byteSum32 (const std::uint8_t* bytes, std::size_t count) noexcept
{
    std::uint32_t sum = 0;

    for (std::size_t i = 0; i < count; ++i)
        sum += bytes[i];

    return sum;
}

DatFileExamine::DatFileExamine (HidDevice& link, Sleeper& s, FlashTiming timing)
    : hidDevice (link), sleeper (s), flashTiming (timing)
{
}

bool DatFileExamine::LoadFile (const std::string& path)
{
    // Cleared first, so a failed load, an empty file included, leaves nothing of an earlier file
    // behind.
    datBuffer.clear();
    fileLength = 0;
    isFileReady = false;
    filePath = path;

    auto bytes = readFileBytes (path, &fileKind);

    if (! bytes || bytes->empty())
        return false;

    datBuffer = std::move (*bytes);
    fileLength = static_cast<std::int64_t> (datBuffer.size());
    return true;
}

std::uint32_t DatFileExamine::Word (std::size_t offset) const
{
    return readLE32 (datBuffer.data() + offset);
}

bool DatFileExamine::SectionFits (std::uint32_t offset, std::uint32_t length, std::uint32_t sum) const
{
    // Computed in 64 bits so the end cannot wrap: offset 0xFFFFFFF0 with length 0x20 ends at
    // 0x100000010 and fails.
    const auto end = static_cast<std::uint64_t> (offset) + length;

    return end <= static_cast<std::uint64_t> (fileLength)
        && byteSum32 (datBuffer.data() + offset, length) == sum;
}

bool DatFileExamine::Examine()
{
    isFileReady = false;

    if (datBuffer.empty() || fileLength < static_cast<std::int64_t> (headerSize))
        return false;

    // The pack count is the byte just before the header sum, and only 1 or 2 is accepted.
    countDataPack = datBuffer[packCountField];

    if (countDataPack != 1 && countDataPack != 2)
        return false;

    if (fileLength < static_cast<std::int64_t> (headerSize + descriptorSize * countDataPack))
        return false;

    // The header sum covers every header byte before its own field, bytes 0 to 123.
    if (Word (headerSumField) != byteSum32 (datBuffer.data(), headerSumField))
        return false;

    for (std::size_t k = 0; k < countDataPack; ++k)
    {
        const auto d = headerSize + descriptorSize * k;

        // Each descriptor's own sum over its first 124 bytes is checked before any of its fields
        // is read.
        if (Word (d + descriptorSumField) != byteSum32 (datBuffer.data() + d, descriptorSumField))
            return false;

        auto& pack = packs[k];
        pack.dataType = Word (d + typeField);
        pack.cnfgAddr = Word (d + cnfgAddrField);
        pack.cnfgLength = Word (d + cnfgLengthField);
        pack.cnfgSum = Word (d + cnfgSumField);
        pack.dataAddr = Word (d + dataAddrField);
        pack.dataLength = Word (d + dataLengthField);
        pack.dataSum = Word (d + dataSumField);
    }

    // Every settings section is checked before any data section; one that runs past the file's end
    // or has a wrong sum rejects the file.
    for (std::size_t k = 0; k < countDataPack; ++k)
        if (! SectionFits (packs[k].cnfgAddr, packs[k].cnfgLength, packs[k].cnfgSum))
            return false;

    for (std::size_t k = 0; k < countDataPack; ++k)
        if (! SectionFits (packs[k].dataAddr, packs[k].dataLength, packs[k].dataSum))
            return false;

    const auto* header = datBuffer.data();
    key1 = textFromField (header + key1Field, keyFieldSize);
    key2 = textFromField (header + key2Field, keyFieldSize);
    key3 = textFromField (header + key3Field, keyFieldSize);
    productModel = textFromField (header + modelField, textFieldSize);
    firmwareVersion = textFromField (header + versionField, textFieldSize);

    // All drivers are dropped first, so a pack slot this file does not use holds none.
    for (auto& pack : packs)
        pack.driver.reset();

    for (std::size_t k = 0; k < countDataPack; ++k)
        if (! LoadDriver (packs[k]))
            return false;

    isFileReady = true;
    return true;
}

std::vector<std::uint8_t> DatFileExamine::Section (std::uint32_t offset, std::uint32_t length) const
{
    const auto* start = datBuffer.data() + offset;
    return { start, start + length };
}

bool DatFileExamine::LoadDriver (Pack& pack)
{
    pack.driver = makeFlashDriver (pack.dataType, { Section (pack.cnfgAddr, pack.cnfgLength), Section (pack.dataAddr, pack.dataLength) },
                                   hidDevice, sleeper, flashTiming);

    // An unknown pack type or a failed Load rejects the file.
    if (pack.driver == nullptr || ! pack.driver->Load())
        return false;

    // What the driver loaded must be the image the file carries.
    const auto& image = pack.driver->GetImage();
    return image.size() == pack.dataLength && byteSum32 (image.data(), image.size()) == pack.dataSum;
}

//==============================================================================
std::string DatFileExamine::GetProductModel() const
{
    return isFileReady ? productModel : std::string();
}

std::string DatFileExamine::GetFirmwareVersion() const
{
    return isFileReady ? firmwareVersion : std::string();
}

std::string DatFileExamine::GetNotConnectedMessage() const
{
    if (! isFileReady)
        return texts::notConnected;

    // The text is chosen by the last key present: a third key selects the three-key text even when
    // an earlier key is empty.
    if (! key3.empty())
        return fillPlaceholders (texts::notConnectedThreeKeys, { key1, key2, key3 });

    if (! key2.empty())
        return fillPlaceholders (texts::notConnectedTwoKeys, { key1, key2 });

    if (! key1.empty())
        return fillPlaceholders (texts::notConnectedOneKey, { key1 });

    return texts::notConnected;
}

// Zero when the file is not ready, which also makes every RunStep call fail.
std::int32_t DatFileExamine::GetStepCount() const
{
    if (! isFileReady)
        return 0;

    auto count = packs[0].driver->GetStepCount();

    if (countDataPack == 2)
        count += packs[1].driver->GetStepCount();

    return count;
}

bool DatFileExamine::RunStep (std::int32_t step)
{
    if (step < 0 || step >= GetStepCount())
        return false;

    const auto firstCount = packs[0].driver->GetStepCount();
    // Steps are numbered across packs. With 5 steps in the first pack and 4 in the second, step 6
    // is local step 1 of the second pack, which writes its block 0.
    const bool first = countDataPack == 1 || step < firstCount;
    auto& driver = *packs[first ? 0 : 1].driver;
    const auto local = first ? step : step - firstCount;

    // Within a pack, the first step connects, the last one verifies, and each step between them
    // writes block local - 1.
    if (local == 0)
        return driver.Connect (connectAttempts);

    if (local == driver.GetStepCount() - 1)
        return driver.Verify();

    return driver.WriteBlock (static_cast<std::uint32_t> (local - 1));
}

bool DatFileExamine::Finish (bool result)
{
    // Only the first pack's driver receives the result; the call returns false when that driver
    // does not exist.
    return packs[0].driver != nullptr && packs[0].driver->Finish (result);
}

} // namespace keyflash
