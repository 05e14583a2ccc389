#include "SettingsFiles.h"

#include "AtomicFile.h"

#include <cstring>
#include <memory>
#include <vector>

namespace
{
    constexpr size_t multisSize = MultiBank::capacity * MultiBlock::size;

    juce::File fileAt (const juce::String& path)
    {
        return juce::File::isAbsolutePath (path) ? juce::File (path)
                                                 : juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }

    void appendBytes (std::vector<uint8_t>& out, const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*> (data);
        out.insert (out.end(), bytes, bytes + size);
    }

    // Runs the multi checksums and returns the bytes writeMultis puts in the file.
    std::vector<uint8_t> multiSection (MultiBank& bank, bool factoryOnly)
    {
        for (auto& multi : bank.multis)
            multiChecksum (multi);

        const auto count = factoryOnly ? MultiBank::factoryMultis : MultiBank::capacity;
        std::vector<uint8_t> section;
        appendBytes (section, bank.multis, static_cast<size_t> (count) * MultiBlock::size);
        return section;
    }

    bool writeAll (const juce::String& path, const std::vector<uint8_t>& bytes)
    {
        return replaceFileContent (fileAt (path), bytes.data(), bytes.size());
    }

    // Reads exactly the layout's size; a shorter file gives nothing.
    bool readExactly (const juce::String& path, size_t size, juce::MemoryBlock& bytes)
    {
        bytes = readFileStart (fileAt (path), size);
        return bytes.getSize() == size;
    }
}

bool takeGlobal (SettingsImage& image, const uint8_t* bytes)
{
    if (! hasTag (bytes, "GLB "))
        return false;

    std::memcpy (image.global.bytes, bytes, GlobalBlock::size);
    return true;
}

bool takeMultis (SettingsImage& image, const uint8_t* bytes, int n)
{
    auto& bank = image.bank;

    if (n == MultiBank::capacity)
    {
        std::memset (bank.multis, 0, sizeof (bank.multis));
        bank.count = 0;
    }

    std::memcpy (bank.multis, bytes, static_cast<size_t> (n) * MultiBlock::size);

    for (int i = 0; i < bank.count && i < MultiBank::capacity; ++i)
    {
        auto& multi = bank.multis[i];

        if (multi.head[0] == 0)
            return false;

        for (auto& zone : multi.zones)
            zone.bytes[BlockHeader::slot] = multi.head[BlockHeader::slot];
    }

    normaliseBank (bank);

    if (n == MultiBank::capacity)
        setMultiCount (bank, MultiBank::capacity);

    return validateBank (bank);
}

bool writeGlobalBlock (SettingsImage& image, const juce::String& path)
{
    globalChecksum (image);

    std::vector<uint8_t> file;
    appendBytes (file, image.global.bytes, GlobalBlock::size);

    const auto existing = readFileStart (fileAt (path), SettingsFileLayout::settingsFileSize);

    if (existing.getSize() > GlobalBlock::size)
        appendBytes (file, static_cast<const uint8_t*> (existing.getData()) + GlobalBlock::size,
                     existing.getSize() - GlobalBlock::size);

    return writeAll (path, file);
}

bool writeMultis (MultiBank& bank, const juce::String& path, bool atOffset4096, bool factoryOnly)
{
    std::vector<uint8_t> file;

    if (atOffset4096)
    {
        const auto existing = readFileStart (fileAt (path), GlobalBlock::size);
        appendBytes (file, existing.getData(), existing.getSize());
        file.resize (GlobalBlock::size, 0);
    }

    const auto section = multiSection (bank, factoryOnly);
    file.insert (file.end(), section.begin(), section.end());
    return writeAll (path, file);
}

bool saveSettingsFile (SettingsImage& image, const juce::String& path)
{
    // Both halves go into the file in one write, so the old file stays whole
    // until the new one is complete.
    globalChecksum (image);

    std::vector<uint8_t> file;
    file.reserve (SettingsFileLayout::settingsFileSize);
    appendBytes (file, image.global.bytes, GlobalBlock::size);

    const auto section = multiSection (image.bank, false);
    file.insert (file.end(), section.begin(), section.end());

    if (! writeAll (path, file))
        return false;

    markClean (image);
    return true;
}

bool loadSettingsFile (SettingsImage& image, const juce::String& path)
{
    juce::MemoryBlock bytes;

    if (! readExactly (path, SettingsFileLayout::settingsFileSize, bytes))
        return false;

    const auto* data = static_cast<const uint8_t*> (bytes.getData());
    auto scratch = std::make_unique<SettingsImage> (image);

    if (! takeGlobal (*scratch, data) || ! takeMultis (*scratch, data + GlobalBlock::size, MultiBank::capacity))
        return false;

    image = *scratch;
    return true;
}

void normaliseFactoryKeyTables (MultiBank& bank) noexcept
{
    for (int m = 0; m < MultiBank::factoryMultis; ++m)
        for (auto& zone : bank.multis[m].zones)
            for (int key = 0; key < ZoneBlock::keys; ++key)
            {
                auto* entry = zone.bytes + ZoneBlock::keyTable + ZoneBlock::keyEntrySize * static_cast<size_t> (key);

                for (size_t pair = 0; pair < ZoneBlock::keyEntrySize; pair += 2)
                    if (entry[pair] == 0)
                        entry[pair + 1] = 64;
            }
}

bool saveFactoryFile (SettingsImage& image, const juce::String& path)
{
    normaliseFactoryKeyTables (image.bank);
    return writeMultis (image.bank, path, false, true);
}

bool loadFactoryFile (SettingsImage& image, const juce::String& path)
{
    juce::MemoryBlock bytes;

    if (! readExactly (path, SettingsFileLayout::factoryFileSize, bytes))
        return false;

    auto scratch = std::make_unique<SettingsImage> (image);

    if (! takeMultis (*scratch, static_cast<const uint8_t*> (bytes.getData()), MultiBank::factoryMultis))
        return false;

    image = *scratch;
    return true;
}

bool loadBuiltInImage (SettingsImage& image, const void* data, size_t size)
{
    if (data == nullptr || size < SettingsFileLayout::settingsFileSize)
        return false;

    const auto* bytes = static_cast<const uint8_t*> (data);
    return takeGlobal (image, bytes) && takeMultis (image, bytes + GlobalBlock::size, MultiBank::capacity);
}
