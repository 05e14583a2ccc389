// A save killed at random moments: the file is always exactly the old or the
// new version, and nothing of the program's is left once the next start has
// cleaned up.
#include <gtest/gtest.h>

#include "resources/EmbeddedResources.h"
#include "store/AtomicFile.h"
#include "store/SettingsFiles.h"
#include "store/WholeBlocks.h"
#include "support/ChildProgram.h"
#include "support/PollUntil.h"
#include "support/ScratchFolder.h"

#include <cstdlib>
#include <memory>
#include <random>
#include <thread>

namespace
{
    // The bytes SaveLoop writes for its image i.
    juce::MemoryBlock savedBytes (int i)
    {
        auto image = std::make_unique<SettingsImage>();
        loadBuiltInImage (*image, BinaryData::Global_Multi_bin, static_cast<size_t> (BinaryData::Global_Multi_binSize));
        image->bank.multis[60].zones[0].bytes[50] = static_cast<uint8_t> (i + 1);
        image->global.bytes[17] = static_cast<uint8_t> (i + 1);
        markClean (*image);
        return { image.get(), SettingsFileLayout::settingsFileSize };
    }
}

TEST (InterruptedSave, EveryKillLeavesTheOldOrTheNewFileAndNoLitter)
{
    constexpr int kills = 40;
    ScratchFolder folder ("qz61-kills"), flags ("qz61-kill-flags");
    const auto target = folder.file ("s.qz6");
    const auto started = flags.file ("started");
    ::setenv ("QZ61_SAVE_LOOP_TARGET", target.getFullPathName().toRawUTF8(), 1);
    ::setenv ("QZ61_SAVE_LOOP_STARTED", started.getFullPathName().toRawUTF8(), 1);

    const juce::MemoryBlock versions[] = { savedBytes (0), savedBytes (1) };
    std::mt19937 random (std::random_device {}());
    std::uniform_int_distribution<int> moment (0, 40000);
    int leftBehind = 0;

    for (int kill = 0; kill < kills; ++kill)
    {
        SCOPED_TRACE ("kill " + std::to_string (kill + 1));
        started.deleteFile();

        {
            ChildProgram saver (QZ61_SAVE_LOOP_PATH);
            ASSERT_TRUE (saver.started());
            ASSERT_TRUE (pollUntil ([&] { return started.exists(); }, std::chrono::seconds (60))) << "the saver did not start";

            // A random moment among the saves: where it falls decides nothing.
            std::this_thread::sleep_for (std::chrono::microseconds (moment (random)));
            saver.kill();
        }

        juce::MemoryBlock bytes;
        ASSERT_TRUE (target.loadFileAsData (bytes));
        EXPECT_TRUE (bytes == versions[0] || bytes == versions[1]) << bytes.getSize() << " bytes, neither version";

        // By the image's own checksums: every block whole.
        const auto whole = findWholeBlocks (bytes);
        EXPECT_TRUE (whole.global);
        EXPECT_EQ (whole.multis.size(), static_cast<size_t> (MultiBank::capacity));

        // Nothing but the program's own temporary file, and that goes at the next start.
        for (const auto& entry : juce::RangedDirectoryIterator (folder.folder(), false, "*", juce::File::findFilesAndDirectories))
        {
            const auto name = entry.getFile().getFileName();
            EXPECT_TRUE (name == "s.qz6" || isLeftoverTemporary (name)) << name;
        }

        leftBehind += removeLeftoverTemporaries (folder.folder());
        EXPECT_EQ (juce::RangedDirectoryIterator (folder.folder(), false, "*", juce::File::findFilesAndDirectories)->getFile(), target);
        EXPECT_EQ (folder.folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    }

    std::printf ("%d kills, %d left a temporary file for the next start to remove\n", kills, leftBehind);
}
