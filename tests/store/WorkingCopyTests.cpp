/*
 * Tests WorkingCopy in a scratch folder and, through PrivateMount, on small real file systems.
 * Each image carries a marker byte in multi 90, zone 2, so copyMarkerIn can tell which save a file
 * holds; 0 means the file would not load. The tests cover the unsaved-edits marker, moving a
 * damaged copy aside under a timestamped name, and the error messages for a full or read-only
 * disk.
 */
#include <gtest/gtest.h>

#include "StoreFixtures.h"
#include "store/WorkingCopy.h"
#include "support/PrivateMount.h"
#include "support/ScratchFolder.h"

namespace
{
    std::unique_ptr<SettingsImage> copyImageWith (uint8_t marker)
    {
        auto image = builtInImage();
        image->bank.multis[90].zones[2].bytes[44] = marker;
        return image;
    }

    uint8_t copyMarkerIn (const juce::File& file)
    {
        auto image = std::make_unique<SettingsImage>();
        // Returns 0 when the load fails, a value distinct from the markers 1 and 2.
        return loadSettingsFile (*image, file.getFullPathName()) ? image->bank.multis[90].zones[2].bytes[44] : 0;
    }
}

TEST (WorkingCopy, TheMarkerIsThereWhileTheCopyHoldsUnsavedEdits)
{
    ScratchFolder folder ("qz61-working-copy");
    WorkingCopy copy (folder.file ("Temp_Config"));

    // Passing true marks the copy as holding unsaved edits; a later save with false removes the
    // marker file.
    ASSERT_TRUE (copy.save (*copyImageWith (1), true));
    EXPECT_TRUE (copy.holdsUnsavedEdits());
    EXPECT_EQ (copyMarkerIn (copy.file()), 1);

    ASSERT_TRUE (copy.save (*copyImageWith (2), false));
    EXPECT_FALSE (copy.holdsUnsavedEdits());
    EXPECT_FALSE (copy.marker().exists());
    EXPECT_EQ (copyMarkerIn (copy.file()), 2);
}

TEST (WorkingCopy, ADamagedCopyIsMovedAsideUnderANameThatSaysWhatAndWhen)
{
    ScratchFolder folder ("qz61-damaged");
    WorkingCopy copy (folder.file ("Temp_Config"));
    const auto when = juce::Time (2026, 11, 17, 15, 30, 12);   // months from 0

    // A second move at the same moment gets a -2 suffix instead of overwriting the first.
    for (const auto* expected : { "Temp_Config.damaged-2026-12-17-153012", "Temp_Config.damaged-2026-12-17-153012-2" })
    {
        copy.file().replaceWithText ("damaged");
        juce::File keptAs;
        ASSERT_TRUE (copy.keepAside (when, keptAs));
        EXPECT_EQ (keptAs, folder.file (expected));
        EXPECT_EQ (keptAs.loadFileAsString(), "damaged");
        EXPECT_FALSE (copy.file().exists());
    }
}

TEST (WorkingCopyOnRealDisks, AFullDiskKeepsTheOldCopyAndSaysSo)
{
    ScratchFolder scratch ("qz61-copy-mount");
    const auto disk = scratch.file ("disk");
    ASSERT_TRUE (disk.createDirectory());
    const auto path = disk.getFullPathName().toStdString();
    WorkingCopy copy (disk.getChildFile ("Temp_Config"));

    // On a 3 MiB mount the first copy is saved and the disk is then filled; the second save must
    // fail with the disk-full message and leave marker 1.
    QZ61_EXPECT_IN_PRIVATE_MOUNT (PrivateMount::run (path, 3u << 20, [&]
    {
        ASSERT_TRUE (copy.save (*copyImageWith (1), false));
        PrivateMount::fill (path);
    }, false, [&]
    {
        EXPECT_EQ (copy.save (*copyImageWith (2), false).getErrorMessage(), "The disk is full.");
        EXPECT_EQ (copyMarkerIn (copy.file()), 1);
    }));
}

TEST (WorkingCopyOnRealDisks, ADamagedCopyThatCannotBeMovedIsNeverOverwritten)
{
    ScratchFolder scratch ("qz61-copy-ro");
    const auto disk = scratch.file ("disk");
    ASSERT_TRUE (disk.createDirectory());
    const auto path = disk.getFullPathName().toStdString();
    WorkingCopy copy (disk.getChildFile ("Temp_Config"));

    QZ61_EXPECT_IN_PRIVATE_MOUNT (PrivateMount::run (path, 1u << 20, [&]
    {
        copy.file().replaceWithText ("damaged");
    }, true, [&]
    {
        juce::File keptAs;
        // keepAside fails, keptAs stays the copy's own path, and save refuses rather than
        // overwrite the damaged file, whose text is kept.
        EXPECT_EQ (copy.keepAside (juce::Time::getCurrentTime(), keptAs).getErrorMessage(), "The disk is read-only.");
        EXPECT_EQ (keptAs, copy.file());
        EXPECT_EQ (copy.save (*copyImageWith (2), false).getErrorMessage(),
                   "The damaged working copy could not be moved aside: The disk is read-only.");
        EXPECT_EQ (copy.file().loadFileAsString(), "damaged");
    }));
}
