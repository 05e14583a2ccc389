#pragma once

#include "core/HidDevice.h"
#include "core/UpdaterTiming.h"
#include "support/updater/DriverSteps.h"
#include "support/updater/RecordingSleeper.h"
#include "support/updater/SimulatedUpdateKeyboard.h"
#include "support/updater/UpdateFileBuilder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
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

// A driver of this pack, not loaded yet. Drivers that poll the flash's
// status take the sleeper and the time-outs; the others only the link.
template <typename Driver>
std::unique_ptr<Driver> makeDriver (keyflash::PackSections pack, keyflash::HidDevice& link,
                                    keyflash::Sleeper& sleeper, const keyflash::FlashTiming& timing)
{
    if constexpr (std::is_constructible_v<Driver, keyflash::PackSections, keyflash::HidDevice&, keyflash::Sleeper&,
                                          keyflash::FlashTiming>)
        return std::make_unique<Driver> (std::move (pack), link, sleeper, timing);
    else
        return std::make_unique<Driver> (std::move (pack), link);
}

// A pack's settings text and image, as an update file hands them to its
// driver, for drivers on a simulated keyboard. The status polling's pauses
// are recorded, not slept.
struct FlashPackFixture : testing::Test
{
    SimulatedUpdateKeyboard keyboard;
    keyflash::HidDevice link { keyboard, std::chrono::milliseconds (20) };
    RecordingSleeper sleeper;
    keyflash::FlashTiming timing = quickFlashTiming();
    keyflash::PackSections pack;

    void writePack (const std::string& settings, const std::vector<std::uint8_t>& image)
    {
        pack = { textBytes (settings), image };
    }
};

// Drivers of one chip family made from the pack written here.
template <typename Driver>
struct FlashDriverFixture : FlashPackFixture
{
    // A driver of the pack last written, not loaded yet.
    std::unique_ptr<Driver> driverOn (keyflash::HidDevice& on)
    {
        return makeDriver<Driver> (pack, on, sleeper, timing);
    }

    // The driver of this pack once it loaded, or nothing.
    std::unique_ptr<Driver> load (const std::string& settings, const std::vector<std::uint8_t>& image)
    {
        writePack (settings, image);
        auto driver = driverOn (link);
        return driver->Load() ? std::move (driver) : nullptr;
    }
};
