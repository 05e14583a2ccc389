#pragma once

#include <juce_core/juce_core.h>

#include "SettingsImage.h"

// The settings file, the working copy and the built-in image share one layout:
// the global block followed by the 128 multis, 1,052,672 bytes, no header.
// The factory-multi file holds multis 0 to 7, 65,536 bytes.
//
// Every loader fills a scratch image and copies it over the given image only
// after validation; every writer replaces the whole file at once. Loads and
// saves give back why they failed, in the user's words.

namespace SettingsFileLayout
{
    constexpr size_t settingsFileSize = SettingsImage::fileSize;
    constexpr size_t factoryFileSize = MultiBank::factoryMultis * MultiBlock::size;
}

juce::Result saveSettingsFile (SettingsImage& image, const juce::String& path);
juce::Result loadSettingsFile (SettingsImage& image, const juce::String& path);

juce::Result saveFactoryFile (SettingsImage& image, const juce::String& path);
juce::Result loadFactoryFile (SettingsImage& image, const juce::String& path);

// Fills a freshly constructed image from the embedded factory image.
bool loadBuiltInImage (SettingsImage& image, const void* data, size_t size);

// The global half of a settings file: the file keeps what follows the block.
juce::Result writeGlobalBlock (SettingsImage& image, const juce::String& path);

// The multi half of both writers: with atOffset4096 the file keeps its first
// 4096 bytes and the multis follow them; anything after the multis is dropped.
juce::Result writeMultis (MultiBank& bank, const juce::String& path, bool atOffset4096, bool factoryOnly);

// Copies 4096 bytes into the global block when they start with "GLB ".
bool takeGlobal (SettingsImage& image, const uint8_t* bytes);

// Copies n (8 or 128) multis into the bank, renumbers the zones, recomputes
// every checksum and validates the bank.
bool takeMultis (SettingsImage& image, const uint8_t* bytes, int n);

// Sets velocity 64 on every key-table pair whose note is 0, in multis 0 to 7.
void normaliseFactoryKeyTables (MultiBank& bank) noexcept;
