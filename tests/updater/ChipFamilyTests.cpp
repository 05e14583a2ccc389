// What every chip family's driver does alike; the families' own test files
// describe them and instantiate these tests.
#include "support/updater/ChipFamily.h"

#include <gtest/gtest.h>

using namespace keyflash;
using namespace std::chrono_literals;

TEST_P (ChipFamilyDriver, AMissingSettingsTextOrAnEmptyImageFailsTheLoad)
{
    const auto& family = GetParam();
    writePack (family.settings, family.image);
    ASSERT_TRUE (driverOn (link)->Load());

    writePack (family.settings, {});
    EXPECT_FALSE (driverOn (link)->Load());

    writePack ({}, family.image);
    EXPECT_FALSE (driverOn (link)->Load());
}

TEST_P (ChipFamilyDriver, EachFaultFailsOrRepeatsItsStep)
{
    const auto& family = GetParam();
    writePack (family.settings, family.image);

    for (const auto& c : family.faults)
    {
        SCOPED_TRACE (c.what);
        KeyboardOnLink run;
        family.attachChip (run.keyboard);
        c.fault (run.keyboard);

        const auto driver = driverOn (run.link);
        ASSERT_TRUE (driver->Load());
        EXPECT_EQ (runAllSteps (*driver), c.ok);

        if (family.firstSectorErases != nullptr)
        {
            EXPECT_EQ (family.firstSectorErases (run.keyboard), c.erases);
        }

        if (c.ok)
            family.expectImageWritten (run.keyboard, family.image);
    }
}

TEST_P (ChipFamilyDriver, WriteBlockRefusesBlocksPastTheImageAndStartsOverAtBlock0)
{
    const auto& family = GetParam();
    family.attachChip (keyboard);
    writePack (family.twoBlocks.settings, family.twoBlocks.image);
    const auto driver = driverOn (link);
    ASSERT_TRUE (driver->Load());
    ASSERT_EQ (driver->GetStepCount(), 4);
    ASSERT_TRUE (driver->Connect (5));

    const auto before = keyboard.packets().size();
    EXPECT_FALSE (driver->WriteBlock (2));
    EXPECT_EQ (keyboard.packets().size(), before);

    // A second run of the same driver writes the same blocks again.
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_TRUE (driver->WriteBlock (0));
        ASSERT_TRUE (driver->WriteBlock (1));
        ASSERT_TRUE (driver->Verify());
    }

    family.twoBlocks.afterTwoRuns (keyboard);
}

TEST_P (TimedChipFamilyDriver, EachReplyIsAwaitedWithItsOwnTimeOut)
{
    const auto& family = GetParam();
    ASSERT_TRUE (family.replyTimeouts.has_value());
    timing.commandReply = 11ms;
    timing.cycleReply = 13ms;
    family.attachChip (keyboard);
    writePack (family.settings, family.image);
    const auto driver = driverOn (link);
    ASSERT_TRUE (driver->Load());
    ASSERT_TRUE (runAllSteps (*driver));

    EXPECT_EQ (keyboard.readTimeouts(), *family.replyTimeouts);
}
