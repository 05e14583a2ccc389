// Saving over a user's file on real file systems: links, modes, owners,
// write protection, full and read-only disks, and leftovers.
#include <gtest/gtest.h>

#include "StoreFixtures.h"
#include "store/AtomicFile.h"
#include "store/FileProblem.h"
#include "support/PrivateMount.h"
#include "support/ScratchFolder.h"

#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // The built-in image with one byte set to the marker, so images with different markers differ
    // and fileBytes can tell which save landed.
    std::vector<uint8_t> imageWith (uint8_t marker)
    {
        auto bytes = builtInBytes();
        bytes[4096 + 8192 * 60 + 128 + 50] = marker;
        return bytes;
    }

    juce::Result save (const juce::File& target, const std::vector<uint8_t>& bytes)
    {
        // replaceFileContent is the save under test.
        return replaceFileContent (target, bytes.data(), bytes.size());
    }

    struct stat statOf (const juce::File& file)
    {
        // lstat describes a link itself rather than its target, which the link checks rely on; a
        // failed call leaves the zeroed struct.
        struct stat st {};
        ::lstat (file.getFullPathName().toRawUTF8(), &st);
        return st;
    }

    // Every name in the folder but the expected ones.
    juce::StringArray othersIn (const juce::File& folder, const juce::StringArray& expected)
    {
        // Names left in the folder beyond the expected ones, such as a temporary file that a save
        // did not remove.
        juce::StringArray others;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
            if (! expected.contains (entry.getFile().getFileName()))
                others.add (entry.getFile().getFileName());

        return others;
    }
}

TEST (AtomicFile, ALinkIsFollowedItsTargetReplacedAndTheLinkKept)
{
    ScratchFolder real ("qz61-link-target"), links ("qz61-links");
    const auto target = real.file ("settings.qz6");
    const auto link = links.file ("shortcut.qz6");
    ASSERT_TRUE (save (target, imageWith (1)));
    ASSERT_TRUE (target.createSymbolicLink (link, true));
    // A link to a link, relative.
    const auto second = links.file ("second.qz6");
    // A relative link to the first link, resolved against the links folder, so the save must
    // follow two links.
    ASSERT_EQ (::symlink ("shortcut.qz6", second.getFullPathName().toRawUTF8()), 0);

    ASSERT_TRUE (save (second, imageWith (2)));

    // Both links are still links after the save; only the target's content changed.
    EXPECT_TRUE (S_ISLNK (statOf (link).st_mode));
    EXPECT_TRUE (S_ISLNK (statOf (second).st_mode));
    EXPECT_EQ (fileBytes (target), imageWith (2));
    // No temporary file is left beside the target or beside the links.
    EXPECT_TRUE (othersIn (real.folder(), { "settings.qz6" }).isEmpty());
    EXPECT_TRUE (othersIn (links.folder(), { "shortcut.qz6", "second.qz6" }).isEmpty());
}

TEST (AtomicFile, TheModeAndOwnerAreKept)
{
    ScratchFolder folder ("qz61-modes");

    // Each mode is set after the first save and must survive the second; masking with 07777 drops
    // the file type bits.
    for (const mode_t mode : { 0600u, 0640u, 0664u, 0604u })
    {
        SCOPED_TRACE (mode);
        const auto target = folder.file ("m.qz6");
        ASSERT_TRUE (save (target, imageWith (1)));
        ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), mode), 0);

        ASSERT_TRUE (save (target, imageWith (2)));
        EXPECT_EQ (statOf (target).st_mode & 07777, mode);
        EXPECT_EQ (fileBytes (target), imageWith (2));
    }

    // Another user's file: only the superuser can give the new one its owner.
    if (::geteuid() == 0)
    {
        const auto target = folder.file ("theirs.qz6");
        ASSERT_TRUE (save (target, imageWith (1)));
        // Owner and group 65534, with mode 0600, must all survive the save.
        ASSERT_EQ (::chown (target.getFullPathName().toRawUTF8(), 65534, 65534), 0);
        ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0600), 0);

        ASSERT_TRUE (save (target, imageWith (3)));
        EXPECT_EQ (statOf (target).st_uid, 65534u);
        EXPECT_EQ (statOf (target).st_gid, 65534u);
        EXPECT_EQ (statOf (target).st_mode & 07777, 0600u);
    }
}

TEST (AtomicFile, ANewFileGetsTheUsualMode)
{
    ScratchFolder folder ("qz61-new");
    const auto target = folder.file ("new.qz6");
    // umask can only be read by setting it, so it is set and at once restored.
    const auto mask = ::umask (022);
    ::umask (mask);

    ASSERT_TRUE (save (target, imageWith (1)));
    // A new file gets 0666 less the umask; with a mask of 022 that is 0644.
    EXPECT_EQ (statOf (target).st_mode & 07777, 0666u & ~mask);
}

TEST (AtomicFile, AWriteProtectedFileIsRefusedAndKept)
{
    ScratchFolder folder ("qz61-protected");
    const auto target = folder.file ("p.qz6");
    ASSERT_TRUE (save (target, imageWith (1)));
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0444), 0);

    const auto result = save (target, imageWith (2));

    // The refusal names the full path, and content, mode and folder stay as they were.
    EXPECT_EQ (result.getErrorMessage(), "The file is write-protected: " + target.getFullPathName());
    EXPECT_EQ (fileBytes (target), imageWith (1));
    EXPECT_EQ (statOf (target).st_mode & 07777, 0444u);
    EXPECT_TRUE (othersIn (folder.folder(), { "p.qz6" }).isEmpty());
}

TEST (AtomicFile, AFolderThatIsNotTheUsersOwnIsNamedInTheReason)
{
    ScratchFolder folder ("qz61-not-mine");
    // The scratch folder must stay reachable by the child running as 65534.
    ASSERT_EQ (::chmod (folder.path().toRawUTF8(), 0755), 0);
    const auto locked = folder.file ("locked");
    ASSERT_TRUE (locked.createDirectory());
    ASSERT_EQ (::chmod (locked.getFullPathName().toRawUTF8(), 0755), 0);
    const auto target = locked.getChildFile ("x.qz6");

    // The superuser may write anywhere: the save runs as nobody, in a child.
    std::fflush (nullptr);
    const pid_t child = ::fork();

    if (child == 0)
    {
        if (::geteuid() == 0)
        {
            // As superuser the child drops to group and user 65534; otherwise it makes the folder
            // read-only for itself. Exit code 2 means this setup failed.
            if (::setgid (65534) != 0 || ::setuid (65534) != 0)
                ::_exit (2);
        }
        else if (::chmod (locked.getFullPathName().toRawUTF8(), 0555) != 0)
        {
            ::_exit (2);
        }

        // The child reports through its exit code, 0 only for the expected reason with no file
        // created; _exit skips the test framework's exit handlers.
        const auto result = save (target, imageWith (1));
        const auto expected = "You may not write in " + FileProblem::pathForUser (locked) + ".";
        std::fflush (nullptr);
        ::_exit (result.getErrorMessage() == expected && ! target.exists() ? 0 : 1);
    }

    // The parent waits for the child, then restores the folder's mode so the scratch folder can be
    // removed whatever the result.
    int status = 0;
    ::waitpid (child, &status, 0);
    ::chmod (locked.getFullPathName().toRawUTF8(), 0755);
    ASSERT_TRUE (WIFEXITED (status));
    EXPECT_EQ (WEXITSTATUS (status), 0) << "1: another reason, or a file was left; 2: could not drop to nobody";
}

TEST (AtomicFile, LeftoversOfTheProgramBesideTheTargetGoAtTheNextSave)
{
    ScratchFolder folder ("qz61-leftovers");
    const auto target = folder.file ("s.qz6");
    // Ours means a dot, the target's name, ".qz61-save-" and six more characters. The
    // seven-character suffix, the name without the leading dot and another file's leftover are not
    // ours and must stay.
    const juce::StringArray ours { ".s.qz6.qz61-save-Ab12Cd", ".s.qz6.qz61-save-zzzzzz" };
    const juce::StringArray notOurs { ".s.qz6.qz61-save-toolong", "s.qz6.qz61-save-Ab12Cd", ".other.qz6.qz61-save-Ab12Cd" };

    for (const auto& name : ours)
        folder.file (name).replaceWithText ("cut off");

    for (const auto& name : notOurs)
        folder.file (name).replaceWithText ("the user's");

    // Saving the target removes its own leftovers only.
    ASSERT_TRUE (save (target, imageWith (1)));

    for (const auto& name : ours)
        EXPECT_FALSE (folder.file (name).exists()) << name;

    for (const auto& name : notOurs)
        EXPECT_TRUE (folder.file (name).exists()) << name;
}

namespace
{
    // A folder for the tmpfs, empty.
    struct MountPoint
    {
        // Members are built in declaration order, so at uses scratch and path uses at; the
        // constructor then creates the folder.
        MountPoint()    { at.createDirectory(); }

        ScratchFolder scratch { "qz61-mount" };
        juce::File at = scratch.file ("disk");
        std::string path = at.getFullPathName().toStdString();
    };
}

TEST (AtomicFileOnRealDisks, AFullDiskRefusesTheSaveAndKeepsTheOldFile)
{
    MountPoint disk;
    const auto target = disk.at.getChildFile ("s.qz6");

    // A private disk of 3u << 20 bytes, 3 MiB. The first function saves and then fills the disk,
    // and the second runs the checks.
    QZ61_EXPECT_IN_PRIVATE_MOUNT (PrivateMount::run (disk.path, 3u << 20, [&]
    {
        ASSERT_TRUE (save (target, imageWith (1)));
        PrivateMount::fill (disk.path);
    }, false, [&]
    {
        const auto result = save (target, imageWith (2));
        EXPECT_EQ (result.getErrorMessage(), "The disk is full.");
        EXPECT_EQ (fileBytes (target), imageWith (1));
        // The failed save left no temporary file, only the target and the filler.
        EXPECT_TRUE (othersIn (disk.at, { "s.qz6", "filler" }).isEmpty()) << othersIn (disk.at, { "s.qz6", "filler" }).joinIntoString (" ");

        // A new file on the full disk: nothing is left of it.
        EXPECT_EQ (save (disk.at.getChildFile ("new.qz6"), imageWith (2)).getErrorMessage(), "The disk is full.");
        EXPECT_TRUE (othersIn (disk.at, { "s.qz6", "filler" }).isEmpty());
    }));
}

TEST (AtomicFileOnRealDisks, AReadOnlyDiskRefusesTheSaveAndKeepsTheOldFile)
{
    MountPoint disk;
    const auto target = disk.at.getChildFile ("s.qz6");

    // Here the flag between the two functions is true, and the checks expect a read-only disk.
    QZ61_EXPECT_IN_PRIVATE_MOUNT (PrivateMount::run (disk.path, 4u << 20, [&]
    {
        ASSERT_TRUE (save (target, imageWith (1)));
    }, true, [&]
    {
        EXPECT_EQ (save (target, imageWith (2)).getErrorMessage(), "The disk is read-only.");
        EXPECT_EQ (save (disk.at.getChildFile ("new.qz6"), imageWith (2)).getErrorMessage(), "The disk is read-only.");
        EXPECT_EQ (fileBytes (target), imageWith (1));
        // The save is refused before anything is written, so no temporary file is left either.
        EXPECT_TRUE (othersIn (disk.at, { "s.qz6" }).isEmpty());
    }));
}

TEST (AtomicFileOnRealDisks, SettingsFileSavesSayWhyTheyFailed)
{
    MountPoint disk;
    const auto target = disk.at.getChildFile ("s.qz6");

    QZ61_EXPECT_IN_PRIVATE_MOUNT (PrivateMount::run (disk.path, 2u << 20, [&]
    {
        // The disk is filled before anything is saved, so no target exists yet.
        PrivateMount::fill (disk.path);
    }, false, [&]
    {
        auto image = builtInImage();
        // One global byte changed, so the image differs from the built-in one.
        ++image->global.bytes[17];
        const auto before = std::make_unique<SettingsImage> (*image);

        EXPECT_EQ (saveSettingsFile (*image, target.getFullPathName()).getErrorMessage(), "The disk is full.");
        EXPECT_EQ (saveFactoryFile (*image, target.getFullPathName()).getErrorMessage(), "The disk is full.");
        // Neither failed save leaves a file behind.
        EXPECT_FALSE (target.exists());
    }));
}
