#pragma once

#include "core/AXUpdate.h"

namespace keyflash
{

// Driver of "A1" packs: the keyboard erases and programs by itself; the
// driver sends the image in blocks, each announced by a data header and
// carried in 64-byte data packets, then asks for the sum of all it wrote.
class A1Update : public AXUpdate
{
public:
    static constexpr std::uint32_t defaultChipType = 2;
    static constexpr std::uint32_t largestBlock = 65536;   // the header's length field has 16 bits
    static constexpr std::uint32_t dataPacketSize = 64;

    A1Update (PackSections pack, HidDevice& link);

    bool Load() override;
    bool WriteBlock (std::uint32_t block) override;
    bool Verify() override;

    std::uint32_t GetDataLength() const noexcept   { return dataLength; }
    std::uint32_t GetStartAddress() const noexcept { return startAddress; }
    std::uint32_t GetChipType() const noexcept     { return chipType; }

protected:
    bool CheckConfig() override;
    bool PrepareData() override;

private:
    bool ReadSettings();
    bool ApplySetting (const std::string& section, const std::string& line);
    std::uint32_t BlockCount() const noexcept { return stepCount > 2 ? static_cast<std::uint32_t> (stepCount - 2) : 0; }

    const std::string chipInfoSection = "chip info";
    const std::string transmissionSection = "transmission info";
    std::string chipName;
    std::uint32_t chipSize = 0;
    std::uint32_t startAddress = 0;
    std::uint32_t dataLength = 0;
    std::uint32_t timeOver = 0;
    std::uint32_t blockLength = 0;
    std::uint32_t writeOffset = 0;
    std::uint32_t totalWritten = 0;
};

} // namespace keyflash
