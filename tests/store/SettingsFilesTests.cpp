/*
 * Exercises saving and loading whole settings files and 64 KiB factory files in a scratch folder,
 * each test starting from the fixture's built-in image. A refused load must leave the target image
 * untouched. A save must replace the target whole and refresh checksums in the caller's image. A
 * save cut short by a lowered file-size limit must leave the old file and no other entry. Offsets
 * follow the layout: global block at 0, multi i at 4096 + 8192·i, zone z at 128 + 1952·z inside
 * its multi.
 */
#include <gtest/gtest.h>

#include "StoreFixtures.h"
#include "support/ScratchFolder.h"

#include <csignal>
#include <sys/resource.h>

namespace
{
    // Lowers the largest file size this process may write, as a full disk would.
    class ScopedFileSizeLimit
    {
    public:
        explicit ScopedFileSizeLimit (rlim_t bytes)
        {
            ::getrlimit (RLIMIT_FSIZE, &previous);
            // SIGXFSZ is ignored so that writing past the limit makes the write fail with an error
            // instead of ending the process; the old handler is kept for the destructor.
            previousHandler = std::signal (SIGXFSZ, SIG_IGN);
            rlimit lowered = previous;
            // Only the soft limit is lowered, so the saved limit can be set back afterwards.
            lowered.rlim_cur = bytes;
            ::setrlimit (RLIMIT_FSIZE, &lowered);
        }

        ~ScopedFileSizeLimit()
        {
            ::setrlimit (RLIMIT_FSIZE, &previous);
            std::signal (SIGXFSZ, previousHandler);
        }

    private:
        rlimit previous {};
        void (*previousHandler) (int) = nullptr;
    };

    // Byte offset of a multi in the file: index 2 gives 4096 + 16384 = 20480.
    constexpr size_t multiOffset (int index) { return 4096 + 8192 * static_cast<size_t> (index); }

    class SettingsFiles : public testing::Test
    {
    protected:
        ScratchFolder scratch;
        std::unique_ptr<SettingsImage> image = builtInImage();

        juce::String path (const char* name) const { return scratch.file (name).getFullPathName(); }

        // The built-in image with one visible change, so a load can be told from no load.
        std::unique_ptr<SettingsImage> editedImage() const
        {
            // Edits a copy without refreshing checksums, so multi 8 and the global block are left
            // stale.
            auto edited = std::make_unique<SettingsImage> (*image);
            edited->bank.multis[8].zones[0].bytes[20] = 9;
            edited->global.bytes[17] = 70;
            return edited;
        }

        void expectLoadRefused (const std::vector<uint8_t>& bytes, bool factoryFile = false)
        {
            const auto file = scratch.file (factoryFile ? "bad.QZF" : "bad.qz6");
            writeBytes (file, bytes);
            const auto before = std::make_unique<SettingsImage> (*image);

            // A refused load must leave the image as it was, compared byte for byte with the copy
            // taken before.
            const bool loaded = factoryFile ? loadFactoryFile (*image, file.getFullPathName())
                                            : loadSettingsFile (*image, file.getFullPathName());
            EXPECT_FALSE (loaded);
            EXPECT_TRUE (sameImage (*image, *before));
        }
    };
}

TEST_F (SettingsFiles, BuiltInImageLoads)
{
    ASSERT_NE (image, nullptr);
    EXPECT_TRUE (validateBank (image->bank));
}

TEST_F (SettingsFiles, SaveAndLoadRoundTrip)
{
    ASSERT_TRUE (saveSettingsFile (*image, path ("a.qz6")));
    // The saved file equals the embedded resource byte for byte.
    EXPECT_EQ (fileBytes (scratch.file ("a.qz6")), builtInBytes());

    auto loaded = editedImage();
    // Loading into the edited image makes success visible: the edits must be overwritten.
    ASSERT_TRUE (loadSettingsFile (*loaded, path ("a.qz6")));
    EXPECT_TRUE (sameImage (*loaded, *image));
}

TEST_F (SettingsFiles, StoredChecksumsAreRecomputedOnLoad)
{
    auto bytes = builtInBytes();
    for (int i = 0; i < 128; ++i)
    {
        // Zeroes checksum byte 8 of every multi head and of each zone at 128 + 1952·z; the load
        // must still succeed and give the built-in image, so stored checksums are recomputed, not
        // trusted.
        bytes[multiOffset (i) + 8] = 0;
        for (int z = 0; z < 4; ++z)
            bytes[multiOffset (i) + 128 + 1952 * static_cast<size_t> (z) + 8] = 0;
    }
    writeBytes (scratch.file ("zeroed.qz6"), bytes);

    auto loaded = editedImage();
    ASSERT_TRUE (loadSettingsFile (*loaded, path ("zeroed.qz6")));
    EXPECT_TRUE (sameImage (*loaded, *image));
}

TEST_F (SettingsFiles, LoadRefusesBadFiles)
{
    const auto good = builtInBytes();

    auto noGlobalTag = good;
    // Byte 3 is the last character of the global tag.
    noGlobalTag[3] = 0;
    expectLoadRefused (noGlobalTag);

    auto lastMultiUntagged = good;
    // Only multi 127 loses its tag, so the check must reach every multi.
    lastMultiUntagged[multiOffset (127) + 1] = 'X';
    expectLoadRefused (lastMultiUntagged);

    // Empty, global block only, and one byte short of the layout are all refused.
    for (size_t length : { size_t (0), size_t (4096), SettingsImage::fileSize - 1 })
        expectLoadRefused ({ good.begin(), good.begin() + static_cast<long> (length) });

    EXPECT_FALSE (loadSettingsFile (*image, path ("missing.qz6")));
}

TEST_F (SettingsFiles, BytesBeyondTheLayoutAreIgnored)
{
    auto bytes = builtInBytes();
    // 100 extra bytes after the layout are ignored and the load still matches the built-in image.
    bytes.resize (bytes.size() + 100, 0xee);
    writeBytes (scratch.file ("long.qz6"), bytes);

    auto loaded = editedImage();
    ASSERT_TRUE (loadSettingsFile (*loaded, path ("long.qz6")));
    EXPECT_TRUE (sameImage (*loaded, *image));
}

TEST_F (SettingsFiles, SaveWritesFreshChecksumsAndCleansTheImage)
{
    auto edited = editedImage();   // checksums of multi 8 and the global block are stale now
    ASSERT_FALSE (multiValid (edited->bank.multis[8]));

    ASSERT_TRUE (saveSettingsFile (*edited, path ("edited.qz6")));
    // The save refreshed checksums in the caller's image as well as in the file.
    EXPECT_TRUE (multiValid (edited->bank.multis[8]));

    const auto bytes = fileBytes (scratch.file ("edited.qz6"));
    ASSERT_EQ (bytes.size(), SettingsImage::fileSize);
    auto reread = std::make_unique<SettingsImage>();
    std::memcpy (reinterpret_cast<uint8_t*> (reread.get()), bytes.data(), bytes.size());
    EXPECT_TRUE (validateBank (reread->bank));
    // The file holds exactly the caller's image after that refresh.
    EXPECT_EQ (std::memcmp (reread.get(), edited.get(), SettingsImage::fileSize), 0);
}

TEST_F (SettingsFiles, SaveReplacesALongerFileWhole)
{
    // A file 5000 bytes longer than the layout must come out exactly layout-sized, so the old tail
    // cannot survive.
    writeBytes (scratch.file ("old.qz6"), std::vector<uint8_t> (SettingsImage::fileSize + 5000, 0x55));
    ASSERT_TRUE (saveSettingsFile (*image, path ("old.qz6")));
    EXPECT_EQ (fileBytes (scratch.file ("old.qz6")), builtInBytes());
}

TEST_F (SettingsFiles, FullDiskKeepsTheOldFileWhole)
{
    const auto target = scratch.file ("kept.qz6");
    ASSERT_TRUE (saveSettingsFile (*image, target.getFullPathName()));
    auto edited = editedImage();

    {
        // Files may not grow beyond 64 KiB for a moment: the write fails halfway.
        ScopedFileSizeLimit limit (65536);
        // 64 KiB is far below the 1052672-byte image, so the write fails part way.
        EXPECT_FALSE (saveSettingsFile (*edited, target.getFullPathName()));
    }

    EXPECT_EQ (fileBytes (target), builtInBytes());
    EXPECT_EQ (scratch.folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    // Exactly one entry, counted with and without hidden files, so no hidden temporary file is
    // left behind.
    EXPECT_EQ (scratch.folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST_F (SettingsFiles, SaveIntoAMissingFolderFails)
{
    EXPECT_FALSE (saveSettingsFile (*image, path ("no/such/folder.qz6")));
    EXPECT_FALSE (saveFactoryFile (*image, path ("no/such/folder.QZF")));
}

TEST_F (SettingsFiles, SaveToAFolderPathFails)
{
    // Saving onto a folder's own path fails and the folder survives.
    EXPECT_FALSE (saveSettingsFile (*image, scratch.path()));
    EXPECT_TRUE (scratch.folder().isDirectory());
}

TEST_F (SettingsFiles, FactoryFileReplacesMultis0To7Only)
{
    auto source = editedImage();
    for (int i = 0; i < 8; ++i)
        source->bank.multis[i].zones[1].bytes[30] = static_cast<uint8_t> (100 + i);
    ASSERT_TRUE (saveFactoryFile (*source, path ("f.QZF")));
    // The factory file holds only multis 0 to 7: 8 × 8192 = 65536 bytes.
    EXPECT_EQ (scratch.file ("f.QZF").getSize(), 65536);

    // The file's slot numbers are taken as stored; the zones follow their multi.
    auto bytes = fileBytes (scratch.file ("f.QZF"));
    // Sets byte 15 of the third multi in the file, its slot number, to 40.
    bytes[8192 * 2 + 15] = 40;
    writeBytes (scratch.file ("f.QZF"), bytes);

    auto target = builtInImage();
    // Markers in the global block and in multi 8, the latter with a fresh checksum, so any write
    // to them shows in the comparison.
    target->global.bytes[100] = 7;
    target->bank.multis[8].head[40] = 7;
    multiChecksum (target->bank.multis[8]);
    const auto before = std::make_unique<SettingsImage> (*target);

    ASSERT_TRUE (loadFactoryFile (*target, path ("f.QZF")));

    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (target->bank.multis[i].zones[1].bytes[30], 100 + i);
        for (const auto& zone : target->bank.multis[i].zones)
            EXPECT_EQ (zone.bytes[15], target->bank.multis[i].head[15]);
    }
    EXPECT_EQ (target->bank.multis[2].head[15], 40);
    EXPECT_EQ (std::memcmp (&target->global, &before->global, sizeof (GlobalBlock)), 0);
    // Multis 8 to 127, 120 of them, are contiguous and compared in one run.
    EXPECT_EQ (std::memcmp (&target->bank.multis[8], &before->bank.multis[8], 120 * sizeof (MultiBlock)), 0);
    EXPECT_TRUE (validateBank (target->bank));
}

TEST_F (SettingsFiles, FactoryFileLoadRefusals)
{
    const auto good = fileBytes ([this] { saveFactoryFile (*image, path ("good.QZF")); return scratch.file ("good.QZF"); }());
    ASSERT_EQ (good.size(), 65536u);

    auto emptyMulti = good;
    // Zeroes the first tag byte of multi 5.
    emptyMulti[8192 * 5] = 0;
    expectLoadRefused (emptyMulti, true);

    auto untagged = good;
    untagged[8192 * 7 + 2] = 'X';
    expectLoadRefused (untagged, true);

    // One byte short of 65536 is refused.
    expectLoadRefused ({ good.begin(), good.end() - 1 }, true);
}

TEST_F (SettingsFiles, FactoryLoadNeedsEveryMultiOfTheImageTagged)
{
    writeBytes (scratch.file ("f.QZF"), fileBytes ([this] { saveFactoryFile (*image, path ("f.QZF")); return scratch.file ("f.QZF"); }()));

    auto empty = std::make_unique<SettingsImage>();
    // A zeroed image carries no tags, so the load is refused and byteSum shows nothing was
    // written.
    EXPECT_FALSE (loadFactoryFile (*empty, path ("f.QZF")));
    EXPECT_EQ (byteSum (*empty), 0);
}

TEST_F (SettingsFiles, FactorySaveGivesEmptyChordNotesVelocity64)
{
    // Entry 30 of zone 2's key table in factory multi 4; entries are 16 bytes apart.
    auto* entry = image->bank.multis[4].zones[2].bytes + ZoneBlock::keyTable + 16 * 30;
    entry[6] = 0;
    entry[7] = 0;
    image->bank.multis[20].zones[0].bytes[ZoneBlock::keyTable + 7] = 0;   // a user multi is left alone

    // The old file is 200000 bytes of 1, so the save must shrink it to 65536.
    writeBytes (scratch.file ("f.QZF"), std::vector<uint8_t> (200000, 1));
    ASSERT_TRUE (saveFactoryFile (*image, path ("f.QZF")));

    // The save writes 64 into byte 7 of the entry in the caller's image and refreshes multi 4's
    // checksum; multi 20, beyond the factory multis, keeps its 0.
    EXPECT_EQ (entry[7], 64);
    EXPECT_TRUE (multiValid (image->bank.multis[4]));
    EXPECT_EQ (image->bank.multis[20].zones[0].bytes[ZoneBlock::keyTable + 7], 0);

    const auto bytes = fileBytes (scratch.file ("f.QZF"));
    ASSERT_EQ (bytes.size(), 65536u);
    // Multi 4 starts at 32768, zone 2 at 128 + 3904 inside it, then the key table entry.
    EXPECT_EQ (bytes[8192 * 4 + 128 + 1952 * 2 + ZoneBlock::keyTable + 16 * 30 + 7], 64);
}

TEST_F (SettingsFiles, HalvesOfTheSettingsFile)
{
    ASSERT_TRUE (saveSettingsFile (*image, path ("s.qz6")));
    auto edited = editedImage();

    // writeGlobalBlock changes global byte 17 in place, keeps multi 8's stored byte and keeps the
    // full file size.
    ASSERT_TRUE (writeGlobalBlock (*edited, path ("s.qz6")));
    auto bytes = fileBytes (scratch.file ("s.qz6"));
    ASSERT_EQ (bytes.size(), SettingsImage::fileSize);
    EXPECT_EQ (bytes[17], 70);
    EXPECT_EQ (bytes[multiOffset (8) + 128 + 20], image->bank.multis[8].zones[0].bytes[20]);

    // writeMultis then brings in the edited multi 8 byte while the earlier global edit stays.
    ASSERT_TRUE (writeMultis (edited->bank, path ("s.qz6"), true, false));
    bytes = fileBytes (scratch.file ("s.qz6"));
    ASSERT_EQ (bytes.size(), SettingsImage::fileSize);
    EXPECT_EQ (bytes[17], 70);
    EXPECT_EQ (bytes[multiOffset (8) + 128 + 20], 9);
}

TEST_F (SettingsFiles, TakeGlobalNeedsItsTag)
{
    std::vector<uint8_t> block (4096, 3);
    // A block of 3s without the tag is refused and byte 100 keeps the built-in 0; once tagged, the
    // block is taken.
    EXPECT_FALSE (takeGlobal (*image, block.data()));
    EXPECT_EQ (image->global.bytes[100], 0);

    std::memcpy (block.data(), "GLB ", 4);
    EXPECT_TRUE (takeGlobal (*image, block.data()));
    EXPECT_EQ (image->global.bytes[100], 3);
}
