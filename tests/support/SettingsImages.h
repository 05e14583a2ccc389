/*
 * Test helpers for settings images: a fresh copy of the built-in one, a byte-for-byte comparison,
 * and a pointer to one zone's bytes.
 */
#pragma once

#include <gtest/gtest.h>

#include "resources/EmbeddedResources.h"
#include "store/SettingsFiles.h"

#include <cstring>
#include <memory>

// Settings images as tests use them: the built-in one, compared byte for byte.
namespace TestImages
{
    inline std::unique_ptr<SettingsImage> builtInImage()
    {
        auto image = std::make_unique<SettingsImage>();
        // A failed load is recorded as a test failure, but the image is returned anyway.
        EXPECT_TRUE (loadBuiltInImage (*image, BinaryData::Global_Multi_bin, static_cast<size_t> (BinaryData::Global_Multi_binSize)));
        return image;
    }

    inline bool sameImage (const SettingsImage& a, const SettingsImage& b)
    {
        // Compares every byte of the struct, padding included.
        return std::memcmp (&a, &b, sizeof (SettingsImage)) == 0;
    }

    inline uint8_t* zoneOf (SettingsImage& image, int multi, int zone)
    {
        return multiAt (image.bank, multi)->zones[zone].bytes;
    }
}
