#include <gtest/gtest.h>

#include "store/WorkingCopyWriter.h"
#include "support/PollUntil.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
    // Stands in for the disk: records what is written and where, and holds
    // each write at its gate while the gate is shut.
    class RecordingDisk
    {
    public:
        struct Written
        {
            uint8_t mark;
            bool unsaved;
            std::thread::id thread;
        };

        WorkingCopyWriter::Write write()
        {
            return [this] (const SettingsImage& image, bool unsaved)
            {
                std::unique_lock<std::mutex> held (lock);
                ++inside;
                changed.notify_all();
                changed.wait (held, [this] { return open; });
                written.push_back ({ image.global.bytes[100], unsaved, std::this_thread::get_id() });
                return result;
            };
        }

        void shut()                                 { const std::lock_guard<std::mutex> held (lock); open = false; }
        void openGate()                             { { const std::lock_guard<std::mutex> held (lock); open = true; } changed.notify_all(); }
        void failWith (const juce::String& reason)  { const std::lock_guard<std::mutex> held (lock); result = juce::Result::fail (reason); }
        void succeed()                              { const std::lock_guard<std::mutex> held (lock); result = juce::Result::ok(); }

        // Waits until a write has reached the gate count times.
        bool reached (int count)
        {
            std::unique_lock<std::mutex> held (lock);
            return changed.wait_for (held, std::chrono::seconds (30), [&] { return inside >= count; });
        }

        std::vector<Written> takeWritten()
        {
            const std::lock_guard<std::mutex> held (lock);
            return std::move (written);
        }

    private:
        std::mutex lock;
        std::condition_variable changed;
        bool open = true;
        int inside = 0;
        juce::Result result = juce::Result::ok();
        std::vector<Written> written;
    };

    std::unique_ptr<SettingsImage> imageMarked (uint8_t mark)
    {
        auto image = std::make_unique<SettingsImage>();
        image->global.bytes[100] = mark;
        return image;
    }

    std::vector<uint8_t> marksOf (const std::vector<RecordingDisk::Written>& written)
    {
        std::vector<uint8_t> marks;
        for (const auto& w : written)
            marks.push_back (w.mark);
        return marks;
    }
}

// The one who hands an image over never waits for the disk.
TEST (WorkingCopyWriter, WritesOnAThreadOfItsOwnWhileTheCallerGoesOn)
{
    RecordingDisk disk;
    WorkingCopyWriter writer (disk.write());

    disk.shut();
    writer.submit (*imageMarked (1), true);
    ASSERT_TRUE (disk.reached (1)) << "nothing was written";

    // The write waits at its gate; the caller is here.
    disk.openGate();
    EXPECT_TRUE (writer.waitUntilWritten());

    const auto written = disk.takeWritten();
    ASSERT_EQ (written.size(), 1u);
    EXPECT_EQ (written[0].mark, 1);
    EXPECT_TRUE (written[0].unsaved);
    EXPECT_NE (written[0].thread, std::this_thread::get_id());
}

// A burst of changes while the disk is slow: the writer skips to the latest.
TEST (WorkingCopyWriter, ANewerImageReplacesOneThatWaits)
{
    RecordingDisk disk;
    WorkingCopyWriter writer (disk.write());

    disk.shut();
    writer.submit (*imageMarked (1), true);
    ASSERT_TRUE (disk.reached (1));

    for (uint8_t mark = 2; mark <= 9; ++mark)
        writer.submit (*imageMarked (mark), mark % 2 == 0);

    disk.openGate();
    EXPECT_TRUE (writer.waitUntilWritten());

    const auto written = disk.takeWritten();
    EXPECT_EQ (marksOf (written), (std::vector<uint8_t> { 1, 9 }));
    ASSERT_EQ (written.size(), 2u);
    EXPECT_FALSE (written[1].unsaved);
    EXPECT_EQ (writer.outcome().made, 2u);
}

// Each image is copied when it is handed over: later changes of the caller's are not written.
TEST (WorkingCopyWriter, TheImageIsTakenAsItWasHandedOver)
{
    RecordingDisk disk;
    WorkingCopyWriter writer (disk.write());
    auto image = imageMarked (3);

    disk.shut();
    writer.submit (*image, false);
    image->global.bytes[100] = 4;
    disk.openGate();
    writer.waitUntilWritten();

    EXPECT_EQ (marksOf (disk.takeWritten()), std::vector<uint8_t> { 3 });
}

TEST (WorkingCopyWriter, WaitingGivesTheLastWritesResult)
{
    RecordingDisk disk;
    WorkingCopyWriter writer (disk.write());
    EXPECT_TRUE (writer.outcome().last) << "before any write";

    disk.failWith ("The disk is full.");
    writer.submit (*imageMarked (1), true);
    EXPECT_EQ (writer.waitUntilWritten().getErrorMessage(), "The disk is full.");
    EXPECT_EQ (writer.outcome().last.getErrorMessage(), "The disk is full.");
    EXPECT_EQ (writer.outcome().lastSucceeded, 0u);

    // Nothing handed over since: at once, the same.
    EXPECT_EQ (writer.waitUntilWritten().getErrorMessage(), "The disk is full.");

    disk.succeed();
    writer.submit (*imageMarked (2), true);
    EXPECT_TRUE (writer.waitUntilWritten());
    EXPECT_TRUE (writer.outcome().last);
    EXPECT_EQ (writer.outcome().lastSucceeded, 2u);
}

// The writer goes only once the last image handed over is on disk.
TEST (WorkingCopyWriter, NothingHandedOverIsLostWhenItGoes)
{
    for (int round = 0; round < 20; ++round)
    {
        RecordingDisk disk;
        {
            WorkingCopyWriter writer (disk.write());
            writer.submit (*imageMarked (1), true);
            writer.submit (*imageMarked (2), true);
        }

        const auto marks = marksOf (disk.takeWritten());
        ASSERT_FALSE (marks.empty()) << "round " << round;
        EXPECT_EQ (marks.back(), 2) << "round " << round;
    }
}
