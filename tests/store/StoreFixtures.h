/*
 * Shared helpers for the store tests: the embedded built-in settings bytes, an image loaded from
 * them, whole-file reading and writing through juce::File, and byte-for-byte image comparison.
 */
#pragma once

#include <juce_core/juce_core.h>

#include "resources/EmbeddedResources.h"
#include "store/SettingsFiles.h"
#include "store/SettingsImage.h"

#include <cstring>
#include <memory>
#include <vector>

inline std::vector<uint8_t> builtInBytes()
{
    const auto* data = reinterpret_cast<const uint8_t*> (BinaryData::Global_Multi_bin);
    return { data, data + BinaryData::Global_Multi_binSize };
}

inline std::unique_ptr<SettingsImage> builtInImage()
{
    auto image = std::make_unique<SettingsImage>();
    const auto bytes = builtInBytes();
    /* Returns nullptr when loadBuiltInImage refuses the bytes, so callers check before use. */
    if (! loadBuiltInImage (*image, bytes.data(), bytes.size()))
        return nullptr;
    return image;
}

inline std::vector<uint8_t> fileBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    /* A failed read is not reported: a missing file gives an empty vector. */
    file.loadFileAsData (block);
    const auto* data = static_cast<const uint8_t*> (block.getData());
    return { data, data + block.getSize() };
}

inline void writeBytes (const juce::File& file, const std::vector<uint8_t>& bytes)
{
    file.replaceWithData (bytes.data(), bytes.size());
}

inline bool sameImage (const SettingsImage& a, const SettingsImage& b)
{
    return std::memcmp (&a, &b, sizeof (SettingsImage)) == 0;
}
