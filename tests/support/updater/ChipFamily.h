#pragma once

#include "core/AXUpdate.h"
#include "support/updater/FlashDriverFixture.h"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// One chip family's driver on the simulated keyboard: a row of the table the
// tests every family passes alike walk (tests/updater/ChipFamilyTests.cpp).
// Each family's own test file describes its family and instantiates them.
struct ChipFamily
{
    using Bytes = std::vector<std::uint8_t>;
    using Fault = std::function<void (SimulatedUpdateKeyboard&)>;
    using Check = std::function<void (const SimulatedUpdateKeyboard&)>;

    // One fault of a table: whether the update still succeeds, and how often
    // the first sector written was erased (where the family counts erases).
    struct FaultCase { const char* what; Fault fault; bool ok; int erases; };

    // A pack of two blocks, and what to check of the keyboard once it was written twice.
    struct TwoBlocks { std::string settings; Bytes image; Check afterTwoRuns; };

    std::string name;                   // in the tests' names
    std::function<std::unique_ptr<keyflash::AXUpdate> (keyflash::PackSections, keyflash::HidDevice&, keyflash::Sleeper&,
                                                        const keyflash::FlashTiming&)> makeDriver;
    Fault attachChip;                   // the flash the settings describe
    std::string settings;               // a pack of one block for that flash
    Bytes image;                        // that pack's image
    std::vector<FaultCase> faults;      // each on a fresh keyboard, the pack above
    std::function<int (const SimulatedUpdateKeyboard&)> firstSectorErases;   // nullptr: the family erases nothing
    std::function<void (const SimulatedUpdateKeyboard&, const Bytes& image)> expectImageWritten;
    TwoBlocks twoBlocks;
    std::optional<std::vector<int>> replyTimeouts;   // of a run of the pack, with the command and cycle replies at 11 and 13 ms
};

// A family shows as its name in the tests' names and in their messages.
inline void PrintTo (const ChipFamily& family, std::ostream* out)
{
    *out << family.name;
}

inline std::string familyName (const testing::TestParamInfo<ChipFamily>& row)
{
    return row.param.name;
}

// A family's makeDriver for drivers of this type.
template <typename Driver>
auto driverMaker()
{
    return [] (keyflash::PackSections pack, keyflash::HidDevice& link, keyflash::Sleeper& sleeper,
               const keyflash::FlashTiming& timing) -> std::unique_ptr<keyflash::AXUpdate>
    {
        return makeDriver<Driver> (std::move (pack), link, sleeper, timing);
    };
}

// The pack and the simulated keyboard of FlashPackFixture, for one family.
struct ChipFamilyDriver : FlashPackFixture, testing::WithParamInterface<ChipFamily>
{
    std::unique_ptr<keyflash::AXUpdate> driverOn (keyflash::HidDevice& on)
    {
        return GetParam().makeDriver (pack, on, sleeper, timing);
    }
};

// The families whose drivers take the replies' time-outs.
struct TimedChipFamilyDriver : ChipFamilyDriver {};
