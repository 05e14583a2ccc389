#pragma once

#include "core/HidDevice.h"
#include "core/UpdaterTiming.h"
#include "support/ScratchFolder.h"
#include "support/updater/DriverSteps.h"
#include "support/updater/RecordingSleeper.h"
#include "support/updater/SimulatedUpdateKeyboard.h"
#include "support/updater/UpdateFileBuilder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// Waits for replies short enough that a missing one costs a few milliseconds.
inline keyflash::FlashTiming quickFlashTiming()
{
    keyflash::FlashTiming timing;
    timing.commandReply = std::chrono::milliseconds (5);
    timing.cycleReply = std::chrono::milliseconds (5);
    return timing;
}

// A simulated keyboard on a link of its own: one case of a table of faults.
struct KeyboardOnLink
{
    SimulatedUpdateKeyboard keyboard;
    keyflash::HidDevice link { keyboard, std::chrono::milliseconds (5) };
};

// Drivers of one chip family made from a settings text and an image written
// to files here, on a simulated keyboard. The status polling's pauses are
// recorded, not slept.
template <typename Driver>
struct FlashDriverFixture : testing::Test
{
    ScratchFolder folder;
    SimulatedUpdateKeyboard keyboard;
    keyflash::HidDevice link { keyboard, std::chrono::milliseconds (20) };
    RecordingSleeper sleeper;
    keyflash::FlashTiming timing = quickFlashTiming();
    std::string cnfgPath = folder.file ("pack.ini").getFullPathName().toStdString();
    std::string dataPath = folder.file ("pack.bin").getFullPathName().toStdString();

    void writePack (const std::string& settings, const std::vector<std::uint8_t>& image)
    {
        writeFileBytes (cnfgPath, textBytes (settings));
        writeFileBytes (dataPath, image);
    }

    // A driver of the pack last written, not loaded yet.
    std::unique_ptr<Driver> driverOn (keyflash::HidDevice& on)
    {
        return std::make_unique<Driver> (cnfgPath, dataPath, on, sleeper, timing);
    }

    // The driver of this pack once it loaded, or nothing.
    std::unique_ptr<Driver> load (const std::string& settings, const std::vector<std::uint8_t>& image)
    {
        writePack (settings, image);
        auto driver = driverOn (link);
        return driver->Load() ? std::move (driver) : nullptr;
    }
};
