/*
 * Reads an A1 pack's chip and transmission settings and checks them against the image. It then
 * sends the image in blocks: the keyboard must echo each block's header before the data goes out
 * in 64-byte packets. Load fixes dataLength and stepCount first, WriteBlock expects blocks from 0
 * upward, and Verify compares the sum of the whole buffer.
 */
#include "core/A1Update.h"

#include "core/ByteOrder.h"
#include "core/ChipSettingsReader.h"
#include "core/UpdateProtocol.h"
#include "core/UpdaterLog.h"

#include <algorithm>
#include <array>

namespace keyflash
{

A1Update::A1Update (PackSections pack, HidDevice& link)
    : AXUpdate (std::move (pack), link)
{
    chipType = defaultChipType;
}

bool A1Update::Load()
{
    // Cleared first so that a failed load leaves no blocks and WriteBlock refuses every block.
    stepCount = 0;

    if (! ReadSettings() || ! CheckConfig() || ! ReadImage() || ! PrepareData())
        return false;

    // Blocks round up over dataLength as PrepareData left it: 150000 bytes in 65536-byte blocks
    // give 3 blocks and a stepCount of 5.
    const auto blocks = (static_cast<std::uint64_t> (dataSize) + dataLength - 1) / dataLength;
    stepCount = static_cast<std::int32_t> (blocks + 2);
    writeOffset = totalWritten = 0;
    return true;
}

bool A1Update::ReadSettings()
{
    return ChipSettingsReader::read (SettingsText(), "--", [this] (const std::string& section, const std::string& line)
                                     { return ApplySetting (section, line); });
}

bool A1Update::ApplySetting (const std::string& section, const std::string& line)
{
    // A line in any other section, or one that is not a key and a value, fails the whole read;
    // unknown keys here are only logged.
    if (section != chipInfoSection && section != transmissionSection)
        return false;

    const auto setting = ChipSettingsReader::splitKeyValue (line);

    if (! setting)
        return false;

    const auto number = [&] (std::uint32_t& field) { return ParseNumber (setting->value, field); };
    const auto& key = setting->key;

    if (section == chipInfoSection)
    {
        if (key == "chip name") { chipName = setting->value; return true; }
        if (key == "chip type") return number (chipType);
        if (key == "chip size") return number (chipSize);
    }
    else
    {
        if (key == "start address") return number (startAddress);
        if (key == "data length")   return number (dataLength);
        if (key == "time over")     return number (timeOver);
    }

    updaterLog ("Unknown:" + key);
    return true;
}

bool A1Update::CheckConfig()
{
    if (chipSize == 0)
        return false;

    // No length means the largest block; a length that is given must be whole packets, so 4096
    // passes and 100 fails.
    if (dataLength == 0)
        dataLength = largestBlock;

    return dataLength <= largestBlock && dataLength % dataPacketSize == 0;
}

bool A1Update::PrepareData()
{
    if (dataSize == 0)
        return false;

    // The room left is computed in 32 bits, as the keyboard's tools expect.
    const std::uint32_t room = chipSize - 2u * startAddress;

    if (static_cast<std::uint64_t> (dataSize) > room)
        return false;

    // A smaller image becomes a single block of its own size.
    if (dataSize < static_cast<std::int64_t> (dataLength))
        dataLength = static_cast<std::uint32_t> (dataSize);

    return true;
}

bool A1Update::WriteBlock (std::uint32_t block)
{
    if (block >= BlockCount())
        return false;

    if (block == 0)
        writeOffset = totalWritten = 0;

    const auto start = static_cast<std::uint64_t> (dataLength) * block;
    // Only the last block is short: in the example above, block 2 starts at 131072 and carries
    // 18928 bytes.
    blockLength = block == BlockCount() - 1 ? static_cast<std::uint32_t> (static_cast<std::uint64_t> (dataSize) - start)
                                             : dataLength;
    const auto* bytes = dataBuffer.data() + start;
    checkSum = ByteSum16 (bytes, blockLength);

    std::array<std::uint8_t, 12> header {};
    header[0] = protocol::dataHeaderCommand;
    writeLE32 (header.data() + 1, writeOffset);
    writeLE16 (header.data() + 5, static_cast<std::uint16_t> (blockLength));
    writeLE16 (header.data() + 7, checkSum);
    totalWritten += blockLength;

    std::array<std::uint8_t, 12> reply {};

    // Nothing is sent until the keyboard echoes the 12-byte header byte for byte.
    if (! SendPacket (header.data(), header.size()) || ! ReceiveReply (reply.data(), reply.size()) || reply != header)
        return false;

    for (std::uint32_t sent = 0; sent < blockLength; sent += dataPacketSize)
        if (! SendPacket (bytes + sent, std::min (dataPacketSize, blockLength - sent)))
            return false;

    if (! ReceiveByte (protocol::dataReceived) || ! ReceiveByte (protocol::dataWritten))
        return false;

    // The offset moves only once the block is reported received and written.
    writeOffset += blockLength;
    return true;
}

bool A1Update::Verify()
{
    checkSum = ByteSum16 (dataBuffer.data(), dataBuffer.size());
    return VerifyChecksum (startAddress, totalWritten, checkSum);
}

} // namespace keyflash
