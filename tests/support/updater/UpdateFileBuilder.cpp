/*
 * Builds update files byte by byte. The header's text fields and pack count come first, then one
 * 128-byte descriptor per pack, with each pack's settings and image appended behind the
 * descriptors. `resealUpdateFile` fills in the header and descriptor sums last, after every field
 * they cover. The little-endian and sum helpers let tests read a built file, change it and reseal
 * it. The settings functions write each pack type's text with CRLF line endings, and
 * `patternImage` gives repeatable image data.
 */
#include "support/updater/UpdateFileBuilder.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace
{
void putText (std::vector<std::uint8_t>& file, std::size_t offset, std::size_t size, const std::string& text)
{
    // Zeroes the whole field first, so shorter text is zero-padded and the fill pattern does not
    // show through; text that fills the field gets no terminator.
    std::memset (file.data() + offset, 0, size);
    std::memcpy (file.data() + offset, text.data(), std::min (size, text.size()));
}
} // namespace

UpdateFileBuilder& UpdateFileBuilder::keys (std::string first, std::string second, std::string third)
{
    // Omitted names stay empty, so their 8-byte fields come out all zero.
    keyNames[0] = std::move (first);
    keyNames[1] = std::move (second);
    keyNames[2] = std::move (third);
    return *this;
}

std::vector<std::uint8_t> UpdateFileBuilder::build() const
{
    const auto count = packs.size();
    // For example, one pack gives 256 bytes: the header at 0..127 and the descriptor at 128..255.
    std::vector<std::uint8_t> file (128 + 128 * count);

    // Bytes the updater does not read get a pattern of their own.
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<std::uint8_t> (0xA0 + i % 29);

    putText (file, 32, 16, productModel);
    putText (file, 48, 16, firmwareVersion);
    putText (file, 80, 8, keyNames[0]);
    putText (file, 88, 8, keyNames[1]);
    putText (file, 96, 8, keyNames[2]);
    file[packCountOffset] = static_cast<std::uint8_t> (count);

    for (std::size_t k = 0; k < count; ++k)
    {
        const auto& p = packs[k];
        const auto d = descriptor (static_cast<int> (k + 1));
        std::vector<std::uint8_t> type (4, 0x20);
        // The type field is 4 bytes padded with spaces: "A1" becomes 'A', '1', 0x20, 0x20.
        std::memcpy (type.data(), p.typeCode.data(), std::min<std::size_t> (4, p.typeCode.size()));
        std::memcpy (file.data() + d + typeOffset, type.data(), 4);

        // Each section starts at the file's current end. With one pack, settings of 300 bytes lie
        // at 256..555 and the image starts at 556.
        putU32 (file, d + settingsOffset, static_cast<std::uint32_t> (file.size()));
        putU32 (file, d + settingsLengthOffset, static_cast<std::uint32_t> (p.settings.size()));
        file.insert (file.end(), p.settings.begin(), p.settings.end());
        // The sum is taken over the bytes just appended, read back from the offset stored a line
        // earlier.
        putU32 (file, d + settingsSumOffset, sumOfBytes (file, getU32 (file, d + settingsOffset), p.settings.size()));

        putU32 (file, d + imageOffset, static_cast<std::uint32_t> (file.size()));
        putU32 (file, d + imageLengthOffset, static_cast<std::uint32_t> (p.image.size()));
        file.insert (file.end(), p.image.begin(), p.image.end());
        putU32 (file, d + imageSumOffset, sumOfBytes (file, getU32 (file, d + imageOffset), p.image.size()));
    }

    // Must come after the loop, since each descriptor sum covers the offsets, lengths and sums
    // written into it.
    resealUpdateFile (file);
    return file;
}

std::uint32_t getU32 (const std::vector<std::uint8_t>& file, std::size_t offset)
{
    // Little-endian: bytes 78 56 34 12 give 0x12345678; `at` throws std::out_of_range past the
    // end.
    return std::uint32_t (file.at (offset)) | std::uint32_t (file.at (offset + 1)) << 8
         | std::uint32_t (file.at (offset + 2)) << 16 | std::uint32_t (file.at (offset + 3)) << 24;
}

void putU32 (std::vector<std::uint8_t>& file, std::size_t offset, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        file.at (offset + i) = static_cast<std::uint8_t> (value >> (8 * i));
}

std::uint32_t sumOfBytes (const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t count)
{
    std::uint32_t sum = 0;

    // The 32-bit sum wraps modulo 2^32; a range running past the end throws through `at`.
    for (std::size_t i = from; i < from + count; ++i)
        sum += bytes.at (i);

    return sum;
}

void resealUpdateFile (std::vector<std::uint8_t>& file)
{
    // Covers bytes 0..123, which include the pack count at 123.
    putU32 (file, UpdateFileBuilder::headerSumOffset, sumOfBytes (file, 0, UpdateFileBuilder::headerSumOffset));

    const int count = file[UpdateFileBuilder::packCountOffset];

    // Stops at the pack count or at the first descriptor that does not fit in the file, whichever
    // comes first, so a spoiled count on a short file only reseals the descriptors present.
    for (int k = 1; k <= count && UpdateFileBuilder::descriptor (k) + 128 <= file.size(); ++k)
    {
        const auto d = UpdateFileBuilder::descriptor (k);
        // Covers the descriptor's first 124 bytes, everything before the sum itself.
        putU32 (file, d + UpdateFileBuilder::descriptorSumOffset, sumOfBytes (file, d, UpdateFileBuilder::descriptorSumOffset));
    }
}

std::string a1Settings (std::uint32_t chipSize, std::uint32_t startAddress, std::uint32_t dataLength)
{
    char text[400];
    std::snprintf (text, sizeof (text),
                   "-- QZ61 main controller\r\n"
                   "[Chip Info]\r\n"
                   "Chip Name = QZ61-MCU\r\n"
                   "Chip Type = 2\r\n"
                   "Chip Size = 0x%X\r\n"
                   "\r\n"
                   "[Transmission Info]\r\n"
                   "Start Address = 0x%X\r\n"
                   "Data Length = %u\r\n"
                   "Time Over = 3000\r\n",
                   chipSize, startAddress, dataLength);
    // Chip size and start address are written in hex, the data length in decimal.
    return text;
}

std::string a2Settings (const NorFlashLayout& chip, const A2Choices& choices)
{
    std::ostringstream text;
    // The stream stays in uppercase hex; counts and indices switch to decimal and back.
    text << std::hex << std::uppercase;

    const auto cycles = [&] (const char* prefix, const std::vector<BusCycle>& table)
    {
        // Entries are numbered from 1: two erase cycles give EraseAddr1, EraseData1, EraseAddr2
        // and EraseData2, with values in hex.
        for (std::size_t i = 0; i < table.size(); ++i)
            text << prefix << "Addr" << std::dec << i + 1 << std::hex << " = 0x" << table[i].address << "\r\n"
                 << prefix << "Data" << std::dec << i + 1 << std::hex << " = 0x" << table[i].data << "\r\n";
    };

    text << "// QZ61 parallel flash\r\n"
         << "[Chip Type]\r\nType = 1\r\n"
         << "[Flash Modle]\r\nQZ61-NOR-16\r\n"
         << "[Write Modle]\r\nMode = " << (choices.bufferProgramming ? 1 : 0) << "\r\n"
         << "[Reserved Sector]\r\n";

    for (const auto address : chip.reservedSectors)
        text << "0x" << address << "\r\n";

    text << "[Block Size]\r\nSize = 0x" << choices.blockSize << "\r\n"
         << "[File Offset]\r\nFileOffset = 0x" << choices.fileOffset << "\r\n"
         << "[Time]\r\nMaxWriteBack = 1000\r\nMaxSectorEraseTime = " << std::dec << choices.maxSectorEraseTime << std::hex << "\r\n"
         << "[Data]\r\nErased = 0x" << chip.erasedValue << "\r\n"
         << "[Flash Reset]\r\nResetAddr = 0x3000\r\nResetData = 0xF0\r\n"
         << "[Sector Erase Cycle]\r\nEraseCycles = " << std::dec << chip.eraseCycles.size() << std::hex << "\r\n";
    cycles ("Erase", chip.eraseCycles);

    text << "[Program Cycle]\r\nProgramCycles = " << std::dec << chip.programCycles.size() << std::hex << "\r\n";
    cycles ("Program", chip.programCycles);

    // The 8-bit fields are widened to unsigned so they print as numbers rather than characters.
    text << "[Write Buffer Cycle]\r\nWriteBufferCycles = " << std::dec << chip.writeBufferCycles.size() << std::hex << "\r\n"
         << "WriteBufferCount = 0x" << unsigned (chip.writeBufferCount) << "\r\n"
         << "WriteBufferPA1 = 0x" << unsigned (chip.writeBufferPA1) << "\r\n"
         << "WriteBufferPA2 = 0x" << unsigned (chip.writeBufferPA2) << "\r\n"
         << "WriteBufferSA1 = 0x" << unsigned (chip.writeBufferSA1) << "\r\n"
         << "WriteBufferSA2 = 0x" << unsigned (chip.writeBufferSA2) << "\r\n";
    cycles ("WriteBuffer", chip.writeBufferCycles);

    text << "[Program Buffer Cycle]\r\nProgramBufferCycles = " << std::dec << chip.programBufferCycles.size() << std::hex << "\r\n"
         << "ProgramBufferSA1 = 0x" << unsigned (chip.programBufferSA1) << "\r\n"
         << "ProgramBufferSA2 = 0x" << unsigned (chip.programBufferSA2) << "\r\n";
    cycles ("ProgramBuffer", chip.programBufferCycles);

    text << "[Sector Address List]\r\n";

    for (const auto address : chip.sectorAddresses)
        text << "0x" << address << "\r\n";

    return text.str();
}

std::string c1Settings (const SerialFlashLayout& chip, const C1Choices& choices)
{
    std::ostringstream text;
    text << "// QZ61 serial flash\r\n[reserved sector]\r\n" << std::hex << std::uppercase;

    for (const auto address : chip.reservedSectors)
        text << "0x" << address << "\r\n";

    // The sector size is written as hex followed by "H", so 0x10000 becomes "10000H".
    text << std::dec
         << "[line mode]\r\nmode = " << choices.lineMode << "\r\n"
         << "[spi number]\r\nnumber = " << choices.spiNumber << "\r\n"
         << "[chip select number]\r\nnumber = " << choices.chipSelectNumber << "\r\n"
         << "[sector size]\r\nsize = " << std::hex << std::uppercase << choices.sectorSize << "H\r\n";
    return text.str();
}

std::vector<std::uint8_t> patternImage (std::size_t size, std::uint32_t seed)
{
    std::vector<std::uint8_t> image (size);
    // The seed is scrambled first so that neighbouring seeds start far apart; the same seed always
    // gives the same bytes.
    auto state = seed * 2654435761u + 1;

    for (auto& byte : image)
    {
        state = state * 1664525u + 1013904223u;
        // Takes the top byte of the 32-bit state, whose bits vary more from step to step than the
        // low ones.
        byte = static_cast<std::uint8_t> (state >> 24);
    }

    return image;
}

void writeFileBytes (const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out.write (reinterpret_cast<const char*> (bytes.data()), static_cast<std::streamsize> (bytes.size()));

    // The check comes after the write, so a failure either to open or to write raises one error
    // naming the path.
    if (! out)
        throw std::runtime_error ("cannot write " + path);
}
