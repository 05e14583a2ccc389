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
#include <type_traits>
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

// A driver of the pack in these files, not loaded yet. Drivers that poll the
// flash's status take the sleeper and the time-outs; the others only the link.
template <typename Driver>
std::unique_ptr<Driver> makeDriver (const std::string& cnfgPath, const std::string& dataPath, keyflash::HidDevice& link,
                                    keyflash::Sleeper& sleeper, const keyflash::FlashTiming& timing)
{
    if constexpr (std::is_constructible_v<Driver, std::string, std::string, keyflash::HidDevice&, keyflash::Sleeper&,
                                          keyflash::FlashTiming>)
        return std::make_unique<Driver> (cnfgPath, dataPath, link, sleeper, timing);
    else
        return std::make_unique<Driver> (cnfgPath, dataPath, link);
}

// A pack's settings text and image written to files here, for drivers on a
// simulated keyboard. The status polling's pauses are recorded, not slept.
struct FlashPackFixture : testing::Test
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
};

// Drivers of one chip family made from the pack written here.
template <typename Driver>
struct FlashDriverFixture : FlashPackFixture
{
    // A driver of the pack last written, not loaded yet.
    std::unique_ptr<Driver> driverOn (keyflash::HidDevice& on)
    {
        return makeDriver<Driver> (cnfgPath, dataPath, on, sleeper, timing);
    }

    // The driver of this pack once it loaded, or nothing.
    std::unique_ptr<Driver> load (const std::string& settings, const std::vector<std::uint8_t>& image)
    {
        writePack (settings, image);
        auto driver = driverOn (link);
        return driver->Load() ? std::move (driver) : nullptr;
    }
};
