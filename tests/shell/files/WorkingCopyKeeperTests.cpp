// The working copy following the image: what each look hands to the writer,
// on a disk that records what it is given.
#include <gtest/gtest.h>

#include "shell/files/WorkingCopyKeeper.h"
#include "support/MessageLoop.h"
#include "support/PollUntil.h"

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace
{
    class RecordingDisk
    {
    public:
        struct Written
        {
            std::vector<uint8_t> global;
            bool unsaved;
        };

        WorkingCopyWriter::Write write()
        {
            return [this] (const SettingsImage& image, bool unsaved)
            {
                const std::lock_guard<std::mutex> held (lock);
                written.push_back ({ { image.global.bytes, image.global.bytes + GlobalBlock::size }, unsaved });
                return result;
            };
        }

        void failWith (const juce::String& reason)
        {
            const std::lock_guard<std::mutex> held (lock);
            result = reason.isEmpty() ? juce::Result::ok() : juce::Result::fail (reason);
        }

        size_t count()
        {
            const std::lock_guard<std::mutex> held (lock);
            return written.size();
        }

        Written last()
        {
            const std::lock_guard<std::mutex> held (lock);
            return written.back();
        }

    private:
        std::mutex lock;
        std::vector<Written> written;
        juce::Result result = juce::Result::ok();
    };

    class Keeper : public testing::Test
    {
    protected:
        std::unique_ptr<SettingsImage> image = std::make_unique<SettingsImage>();
        RecordingDisk disk;
        bool unsaved = true;
        juce::StringArray told;
        bool tellSucceeds = true;
        // A long interval: the looks are the test's own unless it pumps.
        std::unique_ptr<WorkingCopyKeeper> keeper = std::make_unique<WorkingCopyKeeper> (*image, disk.write(), 60000);

        void SetUp() override
        {
            keeper->outlets.holdsUnsavedEdits = [this] { return unsaved; };
            keeper->outlets.tellWriteFailed = [this] (const juce::String& reason)
            {
                told.add (reason);
                return tellSucceeds;
            };
            keeper->follow();
        }

        bool writtenTimes (size_t n)   { return pollUntil ([&] { return disk.count() >= n; }) && disk.count() == n; }
    };
}

TEST_F (Keeper, OnlyAChangedImageGoesToTheWriter)
{
    EXPECT_FALSE (keeper->lookNow()) << "the image as followed counts as written";

    image->global.bytes[17] = 5;
    EXPECT_TRUE (keeper->lookNow());
    ASSERT_TRUE (writtenTimes (1));
    EXPECT_EQ (disk.last().global[17], 5);

    EXPECT_FALSE (keeper->lookNow());
    EXPECT_EQ (disk.count(), 1u);
}

// It is the image that is looked at: every way it changes counts, and a
// change taken back before the look is none.
TEST_F (Keeper, EveryWayTheImageChangesIsSeen)
{
    struct Change { const char* what; std::function<void (SettingsImage&)> change; bool written; };
    const Change changes[] = {
        { "an edit of one byte", [] (SettingsImage& i) { ++i.bank.multis[40].zones[3].bytes[500]; }, true },
        { "a multi received", [] (SettingsImage& i) { std::memset (&i.bank.multis[9], 7, MultiBlock::size); }, true },
        { "the global block received", [] (SettingsImage& i) { std::memset (i.global.bytes, 3, GlobalBlock::transmitted); }, true },
        { "a load of the whole image", [] (SettingsImage& i) { std::memset (static_cast<void*> (&i), 1, sizeof i); }, true },
        { "the last byte of the bank", [] (SettingsImage& i) { ++i.bank.multis[127].tail[255]; }, true },
        { "an edit taken back", [] (SettingsImage& i) { ++i.global.bytes[30]; --i.global.bytes[30]; }, false },
    };

    size_t writes = 0;

    for (const auto& c : changes)
    {
        SCOPED_TRACE (c.what);
        c.change (*image);
        EXPECT_EQ (keeper->lookNow(), c.written);

        if (c.written)
            ++writes;

        ASSERT_TRUE (writtenTimes (writes));
    }
}

// A fader dragged between two looks: one write, of where it came to rest.
TEST_F (Keeper, ABurstOfChangesIsWrittenOnceALook)
{
    for (int value = 0; value < 500; ++value)
        image->global.bytes[20] = static_cast<uint8_t> (value % 128);

    EXPECT_TRUE (keeper->lookNow());
    EXPECT_FALSE (keeper->lookNow());
    ASSERT_TRUE (writtenTimes (1));
    EXPECT_EQ (disk.last().global[20], 499 % 128);
}

TEST_F (Keeper, TheMarkerSaysWhetherTheEditsAreInASettingsFile)
{
    for (const bool inNoFile : { true, false, true })
    {
        unsaved = inNoFile;
        ++image->global.bytes[40];
        keeper->lookNow();
        ASSERT_TRUE (pollUntil ([&] { return disk.count() > 0 && disk.last().global[40] == image->global.bytes[40]; }));
        EXPECT_EQ (disk.last().unsaved, inNoFile);
    }
}

TEST_F (Keeper, WritingNowWaitsForTheDiskAndGivesItsAnswer)
{
    disk.failWith ("The disk is full.");
    EXPECT_EQ (keeper->writeNow (false).getErrorMessage(), "The disk is full.");
    EXPECT_EQ (disk.count(), 1u);

    // Nothing changed: written again all the same, and this time it goes.
    disk.failWith ({});
    EXPECT_TRUE (keeper->writeNow (true));
    EXPECT_EQ (disk.count(), 2u);
    EXPECT_TRUE (disk.last().unsaved);
}

// A failure in the background is told at a look: once for failures that
// follow one another, again after a write that succeeded.
TEST_F (Keeper, AFailedWriteIsToldOnceUntilOneSucceeds)
{
    const auto changeAndWrite = [&]
    {
        const auto before = disk.count();
        ++image->global.bytes[50];
        keeper->lookNow();
        ASSERT_TRUE (writtenTimes (before + 1));
    };

    // Looks until the failures told come to count; false when they never do.
    const auto toldUntil = [&] (int count)
    {
        return pollUntil ([&] { keeper->lookNow(); return told.size() >= count; }) && told.size() == count;
    };

    disk.failWith ("The disk is full.");
    ASSERT_NO_FATAL_FAILURE (changeAndWrite());
    ASSERT_TRUE (toldUntil (1)) << "the failure was never told";
    EXPECT_EQ (told, juce::StringArray ({ "The disk is full." }));

    // Failing on: nothing new to tell.
    ASSERT_NO_FATAL_FAILURE (changeAndWrite());
    keeper->writeNow (true);
    keeper->lookNow();
    EXPECT_EQ (told.size(), 1) << "told again";

    // A success, then a failure: a new one, however soon after.
    disk.failWith ({});
    ASSERT_NO_FATAL_FAILURE (changeAndWrite());
    disk.failWith ("The disk is read-only.");
    ASSERT_NO_FATAL_FAILURE (changeAndWrite());
    ASSERT_TRUE (toldUntil (2));
    EXPECT_EQ (told[1], "The disk is read-only.");

    // One that could not be told (a box on show) is told at a later look.
    disk.failWith ({});
    keeper->writeNow (true);
    disk.failWith ("The disk is full.");
    tellSucceeds = false;
    ASSERT_NO_FATAL_FAILURE (changeAndWrite());
    ASSERT_TRUE (toldUntil (3));
    tellSucceeds = true;
    ASSERT_TRUE (toldUntil (4));
    keeper->lookNow();
    EXPECT_EQ (told, juce::StringArray ({ "The disk is full.", "The disk is read-only.", "The disk is full.", "The disk is full." }));
}

// The looks are the timer's in the program.
TEST (KeeperTimer, LooksByItselfWhileItFollows)
{
    auto image = std::make_unique<SettingsImage>();
    RecordingDisk disk;
    WorkingCopyKeeper keeper (*image, disk.write(), 10);
    EXPECT_FALSE (keeper.isFollowing());

    keeper.follow();
    ++image->global.bytes[60];
    EXPECT_TRUE (pumpMessagesUntil ([&] { return disk.count() == 1; }, 30000));
}
