/*
 * Tests where the data folder lies, that it is made private, and that each way keeping the working
 * copy can fail reports the system's reason. ScopedEnvironment changes a process environment
 * variable for one scope and puts it back, so the location tests can steer XDG_DATA_HOME and HOME.
 * keepingFails runs the editor's two steps: make the folder, then save the built-in image as the
 * working copy. The failure cases run in one of two places. Some run inside a private mount that
 * is made read-only or full. The rest run in a forked child that has dropped to the unprivileged
 * user, so the superuser's rights cannot hide a permission error.
 */
#include <gtest/gtest.h>

#include "StoreFixtures.h"
#include "store/DataFolder.h"
#include "store/FileProblem.h"
#include "store/WorkingCopy.h"
#include "support/PrivateMount.h"
#include "support/ScratchFolder.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    // Sets an environment variable for one test and puts the old value back.
    class ScopedEnvironment
    {
    public:
        // Records the old text and whether the variable was set, then overwrites it; the third
        // argument to setenv replaces any existing value.
        ScopedEnvironment (const char* name, const char* value) : variable (name)
        {
            if (const char* old = std::getenv (name))
                previous = old;
            // Kept apart from previous, because an empty previous cannot tell an unset variable
            // from one set to an empty string.
            hadValue = std::getenv (name) != nullptr;
            ::setenv (name, value, 1);
        }

        // Puts back the old value, or removes the variable when it had none, so later tests see
        // the environment as it was.
        ~ScopedEnvironment()
        {
            if (hadValue)
                ::setenv (variable, previous.c_str(), 1);
            else
                ::unsetenv (variable);
        }

    private:
        // Only the pointer is kept, so the name passed in must stay valid as long as the object,
        // as the string literals here do.
        const char* variable;
        std::string previous;
        bool hadValue = false;
    };
}

TEST (DataFolder, FollowsAnAbsoluteXdgDataHome)
{
    ScratchFolder scratch;
    ScopedEnvironment xdg ("XDG_DATA_HOME", scratch.path().toRawUTF8());

    // An absolute XDG_DATA_HOME is used as it stands: the data folder is a child of it, and the
    // working copy is a child of that.
    EXPECT_EQ (DataFolder::location(), scratch.file ("qz61"));
    EXPECT_EQ (DataFolder::workingCopy(), scratch.file ("qz61/Temp_Config"));
    EXPECT_EQ (DataFolder::manual().getFileName(), "Varnholt_QZ61Editor_Owner's Manual.pdf");
}

TEST (DataFolder, FallsBackToTheHomeFolder)
{
    ScratchFolder scratch;
    ScopedEnvironment home ("HOME", scratch.path().toRawUTF8());

    // An empty and a relative XDG_DATA_HOME are both ignored, as the XDG base directory rules
    // require, and the folder falls under HOME's .local/share; the inner ScopedEnvironment
    // restores the variable after each pass.
    for (const char* xdg : { "", "relative/path" })
    {
        ScopedEnvironment variable ("XDG_DATA_HOME", xdg);
        EXPECT_EQ (DataFolder::location(), scratch.file (".local/share/qz61")) << "XDG_DATA_HOME=" << xdg;
    }
}

TEST (DataFolder, IsCreatedPrivate)
{
    ScratchFolder scratch;
    // deeper/data does not exist yet, so ensureExists must also create the missing parents.
    ScopedEnvironment xdg ("XDG_DATA_HOME", scratch.file ("deeper/data").getFullPathName().toRawUTF8());

    ASSERT_TRUE (DataFolder::ensureExists());
    struct stat info {};
    ASSERT_EQ (::stat (DataFolder::location().getFullPathName().toRawUTF8(), &info), 0);
    // Only the permission bits are compared: 0700 gives the owner everything and group and others
    // nothing.
    EXPECT_EQ (info.st_mode & 0777, 0700u);
    // A second call on a folder that is already there still succeeds.
    EXPECT_TRUE (DataFolder::ensureExists());
}

namespace
{
    // The working copy as the editor keeps it: the folder made when missing,
    // then the copy written; the reason of the first step that fails.
    juce::String keepingFails (const juce::File& dataFolder)
    {
        // A failure to make the folder stops before any save, so its reason is the one returned.
        if (auto made = DataFolder::ensureExists (dataFolder); made.failed())
            return made.getErrorMessage();

        auto image = builtInImage();
        WorkingCopy copy (dataFolder.getChildFile ("Temp_Config"));
        // When the folder was made, the save's own error message is what the caller sees.
        return copy.save (*image, true).getErrorMessage();
    }

    // Runs the body as nobody in a child, for the superuser may write anywhere;
    // true when it passed.
    bool passesAsNobody (const std::function<void()>& body)
    {
        // Flushing before fork keeps buffered output from being written twice, once by each
        // process.
        std::fflush (nullptr);
        const pid_t child = ::fork();

        if (child == 0)
        {
            // Supplementary groups, then the group, then the user are dropped; the user goes last
            // because the process may not change its group afterwards. Exit code 2 marks a failed
            // switch. A non-superuser runs the body as itself.
            if (::geteuid() == 0 && (::setgroups (0, nullptr) != 0 || ::setgid (65534) != 0 || ::setuid (65534) != 0))
                ::_exit (2);

            // A failed expectation in the child never reaches the parent's test, so it becomes
            // exit code 1; _exit skips the exit handlers the child inherited.
            body();
            std::fflush (nullptr);
            ::_exit (testing::Test::HasFailure() ? 1 : 0);
        }

        int status = 0;
        // waitpid is retried when a signal interrupts it; anything but a normal exit with status 0
        // counts as failing.
        while (::waitpid (child, &status, 0) < 0 && errno == EINTR) {}
        return WIFEXITED (status) && WEXITSTATUS (status) == 0;
    }
}

// Each failure is told with the reason the system gave for the call that
// failed, not with one that a later look at the folder left behind.
TEST (DataFolderOnRealDisks, EachFailureToKeepTheWorkingCopyGivesTheSystemsReason)
{
    ScratchFolder scratch ("qz61-data-reasons");
    const auto disk = scratch.file ("disk");
    ASSERT_TRUE (disk.createDirectory());
    const auto diskPath = disk.getFullPathName().toStdString();
    const auto home = disk.getChildFile ("home");
    const auto missing = home.getChildFile (".local/share/qz61");
    // there sits directly on the disk; missing lies under home, which the first case creates
    // without its deeper folders.
    const auto there = disk.getChildFile ("qz61");

    struct Case
    {
        const char* what;
        juce::File dataFolder;
        std::function<void()> ready;     // in the mount, before it turns read-only
        bool readOnly;
        juce::String reason;
    };

    // ready prepares each mount before it may turn read-only. The three failures are: creating the
    // missing folder on a read-only disk, writing into an existing folder there, and writing after
    // PrivateMount::fill has used the space.
    const Case onDisks[] = {
        { "a read-only disk, the folder missing", missing, [&] { home.createDirectory(); }, true, "The disk is read-only." },
        { "a read-only disk, the folder there", there, [&] { there.createDirectory(); }, true, "The disk is read-only." },
        { "a full disk", there, [&] { there.createDirectory(); PrivateMount::fill (diskPath); }, false, "The disk is full." },
    };

    for (const auto& c : onDisks)
    {
        SCOPED_TRACE (c.what);
        QZ61_EXPECT_IN_PRIVATE_MOUNT (PrivateMount::run (diskPath, 3u << 20, c.ready, c.readOnly, [&]
        {
            EXPECT_EQ (keepingFails (c.dataFolder), c.reason);
        }));
    }

    // Folders of the superuser's, 0755: the user nobody cannot write in them.
    ASSERT_TRUE (there.createDirectory() && home.createDirectory());
    // The scratch folder and the disk get 0755 too, so the unprivileged user can pass through them
    // but write in none.
    for (const auto& folder : { scratch.folder(), disk, home, there })
        ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0755), 0);

    // Only for the superuser do these folders belong to someone other than the child; any other
    // user owns them, so the child could write and the cases would not fail.
    if (::geteuid() != 0)
        GTEST_SKIP() << "the folders without write permission need the superuser to make them";

    // The reason names the folder that refused the write: home when the data folder must still be
    // made inside it, and the data folder itself when it exists.
    const Case withoutPermission[] = {
        { "a folder without write permission, the data folder missing", home.getChildFile ("qz61"), {}, false,
          "You may not write in " + FileProblem::pathForUser (home) + "." },
        { "a data folder without write permission", there, {}, false,
          "You may not write in " + FileProblem::pathForUser (there) + "." },
    };

    for (const auto& c : withoutPermission)
    {
        SCOPED_TRACE (c.what);
        EXPECT_TRUE (passesAsNobody ([&] { EXPECT_EQ (keepingFails (c.dataFolder), c.reason); }))
            << "the child's failures are above; 2: it could not become nobody";
    }
}
